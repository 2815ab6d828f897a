/*
 * Checks how a column of date-time texts is read: the format is inferred once from all the values,
 * each value is read into a date-time, and the result is formatted back as text for comparison.
 * readAll builds a text column, passes it to parseDateTimes with a column label and an optional
 * note, then formats each row. The first test compares whole columns, and any note about an
 * undecided day and month order, against expected output. The second test expects a ParseError
 * whose message holds a given fragment.
 */
#include "table/date_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/parse_error.h"

namespace {

// Missing rows come back as empty strings, since the expected outputs use "" wherever the input
// was NA, blank or "-".
std::vector<std::string> readAll(const std::vector<std::string>& texts,
                                 std::string* note = nullptr) {
    // The label passed here is the prefix the expected notes start with; an error instead names
    // the failing value by its 1-based data row, so in {"", "2020-01-01", "2020/01/02"} the third
    // value is row 3.
    const table::Column c =
        table::parseDateTimes(table::Column::texts("Date", texts), "column 'Date'", note);
    std::vector<std::string> out;
    // Each row is formatted with six fractional digits when it has a fraction, and none otherwise;
    // ".1234567" comes back as ".123456", so digits past the sixth are dropped, not rounded.
    for (std::size_t r = 0; r < c.size(); ++r)
        out.push_back(table::formatDateTime(c.dateTimes()[r]));
    return out;
}

// One inference scenario: inputs read together as one column, their expected formatted rows, and
// the expected note.
struct Case {
    const char* what;
    std::vector<std::string> in;
    std::vector<std::string> out;  // as UTC, or wall time when the values have no zone
    std::string note{};            // what the reading says about an undecided order
};

// Offsets are subtracted to reach UTC; "2024-03-01T00:30:00.5+02:00" becomes 22:30:00.5 on 29
// February, crossing back over the leap day.
TEST(DateTimes, InfersOneFormFromTheValues) {
    const std::vector<Case> cases = {
        {"ISO, blank or T",
         {"2020-01-01 00:00:00", "2020-02-29T13:05:09"},
         {"2020-01-01 00:00:00", "2020-02-29 13:05:09"}},
        {"slashes, no seconds, fraction, one-digit hour",
         {"2020/03/01 07:30", "2020/03/01 7:30:15.25", "2020/03/01 07:30:15.1234567"},
         {"2020-03-01 07:30:00", "2020-03-01 07:30:15.250000", "2020-03-01 07:30:15.123456"}},
        {"date only, blanks around",
         {" 2020-01-05 ", "2020-1-6"},
         {"2020-01-05 00:00:00", "2020-01-06 00:00:00"}},
        {"zones in every spelling, mixed offsets, all to UTC",
         {"2024-03-01T13:00:00Z", "2024-03-01T13:00+01:00", "2024-03-01 13:00:00+0100",
          "2024-03-01T13:00-05", "2024-03-01T00:30:00.5+02:00"},
         {"2024-03-01 13:00:00", "2024-03-01 12:00:00", "2024-03-01 12:00:00",
          "2024-03-01 18:00:00", "2024-02-29 22:30:00.500000"}},
        {"12-hour clock",
         {"03/01/2024 1:05 PM", "03/01/2024 12:00 am", "03/13/2024 12:30PM"},
         {"2024-03-01 13:05:00", "2024-03-01 00:00:00", "2024-03-13 12:30:00"}},
        {"12-hour clock, ISO date",
         {"2024-03-01 01:05:00 pm", "2024-03-01 12:59:59 PM"},
         {"2024-03-01 13:05:00", "2024-03-01 12:59:59"}},
        {"month names, day first",
         {"05-Mar-2024", "06-mar-2024 13:00", "07-MARCH-2024"},
         {"2024-03-05 00:00:00", "2024-03-06 13:00:00", "2024-03-07 00:00:00"}},
        {"month names with blanks",
         {"5 Mar 2024 13:00", "15 September 2024"},
         {"2024-03-05 13:00:00", "2024-09-15 00:00:00"}},
        {"month name first",
         {"Mar 5, 2024", "March 6 2024 13:00", "jan 1,2025"},
         {"2024-03-05 00:00:00", "2024-03-06 13:00:00", "2025-01-01 00:00:00"}},
        {"month name first, 12-hour clock", {"December 31 2024 11:59 PM"}, {"2024-12-31 23:59:00"}},
        {"compact",
         {"20240305", "20240306T1300", "20240307 1300", "20240308T130005"},
         {"2024-03-05 00:00:00", "2024-03-06 13:00:00", "2024-03-07 13:00:00",
          "2024-03-08 13:00:05"}},
        {"compact digits only",
         {"202403051300", "20240305130030"},
         {"2024-03-05 13:00:00", "2024-03-05 13:00:30"}},
        {"compact with a zone",
         {"20240305T1300Z", "20240305T1300+0100"},
         {"2024-03-05 13:00:00", "2024-03-05 12:00:00"}},
        {"years",
         {"1999", "2024", "NA", "9999"},
         {"1999-01-01 00:00:00", "2024-01-01 00:00:00", "", "9999-01-01 00:00:00"}},
        {"a first field above 12 means day first",
         {"01/02/2020", "13/02/2020 10:00"},
         {"2020-02-01 00:00:00", "2020-02-13 10:00:00"}},
        {"a second field above 12 means month first",
         {"01-02-2020", "02-13-2020"},
         {"2020-01-02 00:00:00", "2020-02-13 00:00:00"}},
        {"undecided slashes are month first, and say so",
         {"03/01/2024", "04/01/2024", "05/01/2024"},
         {"2024-03-01 00:00:00", "2024-04-01 00:00:00", "2024-05-01 00:00:00"},
         "column 'Date': no value tells the day from the month; read month first, so "
         "'03/01/2024' is 1 March 2024"},
        {"undecided dashes are day first, and say so",
         {"1-1-2024", "03-01-2024 5:07"},
         {"2024-01-01 00:00:00", "2024-01-03 05:07:00"},
         "column 'Date': no value tells the day from the month; read day first, so "
         "'03-01-2024 5:07' is 3 January 2024"},
        {"day and month alike: nothing to say",
         {"01/01/2024", "02/02/2024"},
         {"2024-01-01 00:00:00", "2024-02-02 00:00:00"}},
        {"dots are day first",
         {"31.12.2019 23:59:59", "01.02.2020"},
         {"2019-12-31 23:59:59", "2020-02-01 00:00:00"}},
        {"missing values stay missing",
         {"NA", "2020-01-01", "", "-"},
         {"", "2020-01-01 00:00:00", "", ""}},
        {"before the epoch", {"1969-12-31 23:59:59"}, {"1969-12-31 23:59:59"}},
    };
    // The cases run in one test, so a failure is tagged with its case description instead of
    // stopping the others.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh note for every case; an empty expected note then checks that nothing was said,
        // as when every day equals its month.
        std::string note;
        EXPECT_EQ(readAll(c.in, &note), c.out);
        EXPECT_EQ(note, c.note);
    }
    // The epoch is 1970-01-01 00:00:00 and one second is 1000000, so the stored unit is the
    // microsecond and earlier times are negative.
    EXPECT_EQ(table::parseIsoDateTime("1970-01-01 00:00:01"), 1000000);
    EXPECT_EQ(table::parseIsoDateTime("1969-12-31 23:59:59"), -1000000);
}

TEST(DateTimes, RejectsWhatDoesNotFit) {
    // Each pair is a column's values and a fragment its error message must contain; several cases
    // only pin the fragment, not the row.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"hello"}, "data row 1: 'hello' is not a date-time"},
        {{"", "2020-01-01", "2020/01/02"},
         "data row 3: '2020/01/02' is not a date-time of the form YYYY-MM-DD"},
        {{"2020-02-30"}, "data row 1: '2020-02-30' is not a date-time of the form YYYY-MM-DD"},
        {{"2020-01-01 24:00"}, "not a date-time of the form"},
        {{"2020-01-01 10:60"}, "not a date-time of the form"},
        {{"13/01/2020", "01/13/2020"}, "dates with the day first and dates with the month first"},
        {{"1/1/20"}, "not a date-time of the form MM/DD/YYYY"},
        {{"12:30"}, "is not a date-time"},
        // A zone in some values and not in others mixes UTC with wall time.
        {{"2024-03-01 13:00Z", "2024-03-01 14:00"},
         "data row 2: '2024-03-01 14:00' is not a date-time of the form YYYY-MM-DD with a time "
         "and a zone"},
        {{"2024-03-01 13:00", "2024-03-01 14:00+01:00"}, "data row 2"},
        {{"2024-03-01 13:00+1"}, "not a date-time of the form"},
        {{"2024-03-01 13:00+24:00"}, "not a date-time of the form"},
        // AM/PM in some values and not in others, or hours past 12.
        {{"2024-03-01 1:00 PM", "2024-03-01 13:00"},
         "is not a date-time of the form YYYY-MM-DD with a 12-hour time and AM/PM"},
        {{"2024-03-01 13:00 PM"}, "not a date-time of the form"},
        {{"2024-03-01 0:30 AM"}, "not a date-time of the form"},
        {{"05-Mar-2024", "05-Mrz-2024"},
         "data row 2: '05-Mrz-2024' is not a date-time of the form "
         "DD-Mon-YYYY"},
        {{"Ma 5, 2024"}, "is not a date-time"},
        {{"20241305"}, "not a date-time of the form YYYYMMDD"},
        {{"2024030513"}, "is not a date-time"},
        {{"999"}, "is not a date-time"},
        {{"2024", "0999"}, "data row 2: '0999' is not a date-time of the form YYYY"},
        {{"2024", "2024-01-01"}, "not a date-time of the form YYYY"},
    };
    // The inputs are read without a note, so only the exception is checked here.
    for (const auto& [in, message] : cases) {
        // The last value is usually the one that breaks the inferred form, so it tags the trace.
        SCOPED_TRACE(in.back());
        try {
            readAll(in);
            // Reached only when readAll returns; an exception of another type escapes the catch
            // and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const table::ParseError& e) {
            // A substring search, so the expected fragment may be any part of the message, which
            // is printed on a mismatch.
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
