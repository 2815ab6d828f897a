#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace zephra {

/// The samples of one rose of a grid, and its name.
struct RoseGroup {
    QString name;
    std::vector<double> direction;  ///< compass degrees the wind blows from
    std::vector<double> var;        ///< one value per direction
};

/// Periods samples are grouped by.
enum class Period { Season, Month, Year, Weekday, Hour };

/// "season", "month", "year", "weekday" or "hour", in any case; none for another text.
std::optional<Period> period_from_text(const QString& text);
/// The texts period_from_text() takes, in that order.
const std::vector<QString>& period_texts();

/// The samples grouped by the period of their date-times (microseconds since the epoch, as
/// written: no time zone is applied), in calendar order, each group only when it holds a
/// sample: seasons "DJF", "MAM", "JJA", "SON" (December with the January after it); months
/// "January" to "December"; years "2023"; weekdays "Monday" to "Sunday"; hours "Hour 0" to
/// "Hour 23". Samples with a missing date-time (table::kMissingTime) are left out. Throws
/// InvalidValueError when the three arrays differ in length.
std::vector<RoseGroup> group_by_period(const std::vector<std::int64_t>& times,
                                       const std::vector<double>& direction,
                                       const std::vector<double>& var, Period period);

}  // namespace zephra
