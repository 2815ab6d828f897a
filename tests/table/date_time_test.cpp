#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/date_time.h"
#include "table/parse_error.h"

namespace {

std::vector<std::string> readAll(const std::vector<std::string>& texts) {
    const table::Column c = table::parseDateTimes(table::Column::texts("Date", texts));
    std::vector<std::string> out;
    for (std::size_t r = 0; r < c.size(); ++r) out.push_back(table::formatDateTime(c.dateTimes()[r]));
    return out;
}

struct Case {
    const char* what;
    std::vector<std::string> in;
    std::vector<std::string> out;
};

TEST(DateTimes, InfersOneFormFromTheValues) {
    const std::vector<Case> cases = {
        {"ISO, blank or T", {"2020-01-01 00:00:00", "2020-02-29T13:05:09"},
         {"2020-01-01 00:00:00", "2020-02-29 13:05:09"}},
        {"slashes, no seconds, fraction, one-digit hour",
         {"2020/03/01 07:30", "2020/03/01 7:30:15.25", "2020/03/01 07:30:15.1234567"},
         {"2020-03-01 07:30:00", "2020-03-01 07:30:15.250000", "2020-03-01 07:30:15.123456"}},
        {"date only, blanks around", {" 2020-01-05 ", "2020-1-6"},
         {"2020-01-05 00:00:00", "2020-01-06 00:00:00"}},
        {"a first field above 12 means day first", {"01/02/2020", "13/02/2020 10:00"},
         {"2020-02-01 00:00:00", "2020-02-13 10:00:00"}},
        {"a second field above 12 means month first", {"01-02-2020", "02-13-2020"},
         {"2020-01-02 00:00:00", "2020-02-13 00:00:00"}},
        {"undecided means day first", {"1/2/2020 5:07"}, {"2020-02-01 05:07:00"}},
        {"dots are day first", {"31.12.2019 23:59:59"}, {"2019-12-31 23:59:59"}},
        {"missing values stay missing", {"NA", "2020-01-01", "", "-"},
         {"", "2020-01-01 00:00:00", "", ""}},
        {"before the epoch", {"1969-12-31 23:59:59"}, {"1969-12-31 23:59:59"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readAll(c.in), c.out);
    }
    EXPECT_EQ(table::parseIsoDateTime("1970-01-01 00:00:01"), 1000000);
    EXPECT_EQ(table::parseIsoDateTime("1969-12-31 23:59:59"), -1000000);
}

TEST(DateTimes, RejectsWhatDoesNotFit) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"hello"}, "data row 1: 'hello' is not a date-time"},
        {{"", "2020-01-01", "2020/01/02"},
         "data row 3: '2020/01/02' is not a date-time of the form YYYY-MM-DD"},
        {{"2020-02-30"}, "data row 1: '2020-02-30' is not a date-time of the form YYYY-MM-DD"},
        {{"2020-01-01 24:00"}, "not a date-time of the form"},
        {{"2020-01-01 10:00+01:00"}, "not a date-time of the form"},
        {{"2020-01-01 10:60"}, "not a date-time of the form"},
        {{"13/01/2020", "01/13/2020"}, "dates with the day first and dates with the month first"},
        {{"1/1/20"}, "not a date-time of the form DD/MM/YYYY"},
        {{"12:30"}, "is not a date-time"},
    };
    for (const auto& [in, message] : cases) {
        SCOPED_TRACE(in.back());
        try {
            readAll(in);
            ADD_FAILURE() << "no error";
        } catch (const table::ParseError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
