/*
 * Groups samples into roses by calendar period in two passes that share one key function. The
 * first pass counts samples per key in a vector indexed from the smallest key seen. The second
 * fills groups reserved at those counts and then drops the empty ones. keyOf maps calendar fields
 * to an integer per period and nameOf maps that integer back to the group's name, so the two must
 * agree on every key.
 */
#include "zephra/periods.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "table/date_time.h"
#include "zephra/errors.h"

namespace zephra {

namespace {

const std::array<const char*, 4> kSeasons{"DJF", "MAM", "JJA", "SON"};
const std::array<const char*, 12> kMonths{"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
const std::array<const char*, 7> kWeekdays{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                           "Friday", "Saturday", "Sunday"};
int keyOf(const table::CalendarTime& t, Period period) {
    switch (period) {
        case Period::Season:
            // month % 12 / 3: March gives 3 / 3 = 1, August 8 / 3 = 2, November 11 / 3 = 3.
            return static_cast<int>(t.month % 12 / 3);  // December, January, February: 0
        case Period::Month:
            return static_cast<int>(t.month) - 1;
        case Period::Year:
            return t.year;
        case Period::Weekday:
            // Indexes kWeekdays in nameOf, so weekday 0 is written Monday.
            return static_cast<int>(t.weekday);
        case Period::Hour:
            return static_cast<int>(t.hour);
    }
    return 0;
}

QString nameOf(int key, Period period) {
    switch (period) {
        case Period::Season:
            return QString::fromLatin1(kSeasons[static_cast<std::size_t>(key)]);
        case Period::Month:
            return QString::fromLatin1(kMonths[static_cast<std::size_t>(key)]);
        case Period::Year:
            return QString::number(key);
        case Period::Weekday:
            return QString::fromLatin1(kWeekdays[static_cast<std::size_t>(key)]);
        case Period::Hour:
            return QStringLiteral("Hour %1").arg(key);
    }
    return {};
}

}  // namespace

std::optional<Period> period_from_text(const QString& text) {
    const std::vector<QString>& names = period_texts();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (text.compare(names[i], Qt::CaseInsensitive) == 0) return static_cast<Period>(i);
    return std::nullopt;
}

const std::vector<QString>& period_texts() {
    static const std::vector<QString> names{"season", "month", "year", "weekday", "hour"};
    return names;
}

std::vector<RoseGroup> group_by_period(const std::vector<std::int64_t>& times,
                                       const std::vector<double>& direction,
                                       const std::vector<double>& var, Period period) {
    if (times.size() != direction.size() || direction.size() != var.size())
        throw InvalidValueError(msg::kTimesLength);
    // The groups are counted first and then filled at their final sizes. Samples of one day
    // share its calendar fields, which are worked out once for the day.
    constexpr std::int64_t kMicrosPerHour = std::int64_t{3600} * 1000000;
    constexpr std::int64_t kMicrosPerDay = 24 * kMicrosPerHour;
    std::int64_t lastDay = std::numeric_limits<std::int64_t>::min();
    table::CalendarTime day;
    const auto keyAt = [&](std::size_t i) {
        // Floor division into days: -1 microsecond gives days 0 and rest -1, then days -1 and rest
        // 86399999999, which is hour 23 of the day before the epoch.
        std::int64_t days = times[i] / kMicrosPerDay, rest = times[i] % kMicrosPerDay;
        if (rest < 0) {
            rest += kMicrosPerDay;
            --days;
        }
        // Calendar fields are worked out at midnight, once per run of samples on one day. lastDay
        // starts at the least int64, which no day reaches, so the first sample always fills the
        // cache.
        if (days != lastDay) {
            day = table::calendarTime(days * kMicrosPerDay);
            lastDay = days;
        }
        // The hour comes from the remainder, since the cached fields are those of midnight.
        day.hour = static_cast<unsigned>(rest / kMicrosPerHour);
        return keyOf(day, period);
    };
    // Keys run from lo: small for every period but years, which count from the first.
    std::vector<std::size_t> counts;
    int lo = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (times[i] == table::kMissingTime) continue;
        const int key = keyAt(i);
        // The first key sets lo, and a smaller key later shifts the counts right. For years, 2023
        // gives counts {1} with lo 2023; then 2021 inserts two zeros in front, sets lo to 2021 and
        // gives counts {1, 0, 1}.
        if (counts.empty()) lo = key;
        if (key < lo) {
            counts.insert(counts.begin(), static_cast<std::size_t>(lo - key), 0);
            lo = key;
        }
        const auto at = static_cast<std::size_t>(key - lo);
        if (at >= counts.size()) counts.resize(at + 1, 0);
        ++counts[at];
    }
    if (counts.empty()) return {};
    std::vector<RoseGroup> byKey(counts.size());
    for (std::size_t s = 0; s < byKey.size(); ++s) {
        byKey[s].name = nameOf(lo + static_cast<int>(s), period);
        byKey[s].direction.reserve(counts[s]);
        byKey[s].var.reserve(counts[s]);
    }
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (times[i] == table::kMissingTime) continue;
        // keyAt yields the same key as in the counting pass, so the index lies inside byKey.
        RoseGroup& g = byKey[static_cast<std::size_t>(keyAt(i) - lo)];
        g.direction.push_back(direction[i]);
        g.var.push_back(var[i]);
    }
    std::vector<RoseGroup> groups;
    // A key between the smallest and the largest with no sample, such as a year without data,
    // leaves an empty group that is dropped here; the rest stay in key order.
    for (RoseGroup& g : byKey)
        if (!g.var.empty()) groups.push_back(std::move(g));
    return groups;
}

}  // namespace zephra
