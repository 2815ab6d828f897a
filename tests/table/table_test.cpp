#include "table/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "table/date_time.h"
#include "table/number.h"
#include "table/parse_error.h"

namespace {

using table::Column;
using table::Table;

std::vector<std::string> cells(const Column& c) {
    std::vector<std::string> out;
    for (std::size_t r = 0; r < c.size(); ++r) out.push_back(c.isMissing(r) ? "~" : c.toText(r));
    return out;
}

TEST(Numbers, ReadsWholeFiniteNumbersOnly) {
    const std::vector<std::pair<const char*, double>> good = {
        {"1e5", 1e5}, {" +2.5 ", 2.5}, {"-.5", -0.5}, {"5.", 5.0}, {"007", 7.0}, {"1E-3", 1e-3}};
    for (const auto& [text, value] : good) EXPECT_EQ(table::readNumber(text), value) << text;
    for (const char* text : {"", "-", "+", "inf", "-Infinity", "nan", "+-1", "1e400", "0x10", "1,5",
                             "1 000", "12a", "--1"})
        EXPECT_FALSE(table::readNumber(text)) << text;
}

// The short path must give the general parser's double, bit for bit, or leave the text to it.
TEST(Numbers, PlainDecimalsReadAsTheGeneralParserReadsThem) {
    double v = 0;
    for (const char* t : {"0", "-0", "007", "5.", ".5", "-.5", "1.50", "-12.345", "999999999999999",
                          "0.00000000000001"})
        EXPECT_TRUE(table::readPlainDecimal(t, v)) << t;
    for (const char* t :
         {".", "-", "", "+1", "1e5", "1.2.3", " 1", "1-", "--1", "1,5", "9007199254740993", "nan"})
        EXPECT_FALSE(table::readPlainDecimal(t, v)) << t;

    // Random decimals of 1 to 17 digits, signs and points anywhere: whatever the short path
    // takes, it reads as the general parser does, bit for bit.
    unsigned state = 7;
    const auto next = [&state](unsigned mod) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % mod;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string t = i % 3 ? "" : "-";
        const unsigned digits = 1 + next(17), point = next(digits + 2);
        for (unsigned d = 0; d < digits; ++d) {
            if (d == point) t += '.';
            t += static_cast<char>('0' + next(10));
        }
        if (!table::readPlainDecimal(t, v)) continue;
        const auto general = table::readNumber(t);
        ASSERT_TRUE(general) << t;
        EXPECT_EQ(std::signbit(v), std::signbit(*general)) << t;
        EXPECT_EQ(v, *general) << t;
    }
}

// The reshaping a time-series chart asks for: date-times, last of each duplicate, sorted,
// then made the row index.
TEST(TableOps, DatesDeduplicatedSortedAndIndexed) {
    Table t;
    t.addColumn(Column::texts(
        "when", {"2020-01-03", "2020-01-01", "2020-01-03", "2020-01-02", "", "2020-01-01"}));
    t.addColumn(Column::numbers("v", {1, 2, 3, 4, 5, std::nan("")}));
    t.toDateTimes(0);
    t.renameColumn(0, "Date");
    t.dropDuplicates(0);
    EXPECT_EQ(cells(t.column(1)), (std::vector<std::string>{"3", "4", "5", "~"}));
    t.sortBy(0);
    EXPECT_EQ(cells(t.column("Date")),
              (std::vector<std::string>{"2020-01-01 00:00:00", "2020-01-02 00:00:00",
                                        "2020-01-03 00:00:00", "~"}));
    EXPECT_EQ(cells(t.column(1)), (std::vector<std::string>{"~", "4", "3", "5"}));
    t.setIndex(0);
    ASSERT_NE(t.index(), nullptr);
    EXPECT_EQ(t.index()->name(), "Date");
    EXPECT_EQ(t.columnCount(), 1u);
    EXPECT_EQ(t.column(0).name(), "v");
    // A missing value in the index or any column drops the row.
    t.dropMissingRows();
    EXPECT_EQ(cells(t.column(0)), (std::vector<std::string>{"4", "3"}));
    EXPECT_EQ(cells(*t.index()),
              (std::vector<std::string>{"2020-01-02 00:00:00", "2020-01-03 00:00:00"}));
}

// Each kind of column marks and counts its own missing value, and only rows missing in none
// survive.
TEST(TableOps, MissingRowsDroppedWhateverTheColumnHolds) {
    Table t;
    t.addColumn(Column::texts("site", {"a", "", "c", "d", "e"}));
    t.addColumn(Column::numbers("v", {1, 2, std::nan(""), 4, 5}));
    t.addColumn(Column::dateTimes("at", {10, 20, 30, table::kMissingTime, 50}));
    for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(t.column(c).missingCount(), 1u) << c;
    EXPECT_EQ(Column::missing("none", table::Kind::Texts, 4).missingCount(), 4u);
    t.dropMissingRows();
    EXPECT_EQ(cells(t.column(0)), (std::vector<std::string>{"a", "e"}));
    EXPECT_EQ(cells(t.column(1)), (std::vector<std::string>{"1", "5"}));
    EXPECT_EQ(t.column(2).dateTimes(), (std::vector<std::int64_t>{10, 50}));
}

// A logger's minute series of `n` rows: every `swapEvery`th pair of rows swapped, every
// `repeatEvery`th time stamp repeated, every `missingEvery`th missing (0: none).
std::vector<std::int64_t> loggerTimes(std::size_t n, std::size_t swapEvery, std::size_t repeatEvery,
                                      std::size_t missingEvery) {
    std::vector<std::int64_t> t;
    for (std::size_t i = 0; t.size() < n; ++i) {
        t.push_back(static_cast<std::int64_t>(i) * 60);
        if (repeatEvery && i % repeatEvery == 3) t.push_back(t.back());
        if (missingEvery && i % missingEvery == 5) t.back() = table::kMissingTime;
    }
    t.resize(n);
    for (std::size_t i = 1; swapEvery && i + 1 < n; i += swapEvery) std::swap(t[i], t[i + 1]);
    return t;
}

// In one step, the same rows as dropDuplicates then sortBy, and as a map from each value to
// its last row: orders, duplicates (the last of each kept), several missing values (one
// kept, last); nearly ordered series of a logger, and series too far from order to be merged.
TEST(TableOps, DuplicatesDroppedAndSortedInOneStepAsInTwo) {
    constexpr std::int64_t M = table::kMissingTime;
    std::vector<std::vector<std::int64_t>> cases = {
        {},
        {5},
        {1, 2, 3},
        {M, 1, 2},
        {3, 1, 2},
        {1, 1},
        {2, 2, 1, 1},
        {M, 3, M, 1, 3, 2},
        {-5, 7, -5, M, 0},
        {4, 3, 2, 1, 0},
        {1, 2, 2, 3},
        loggerTimes(500, 37, 0, 0),    // swapped neighbours
        loggerTimes(500, 0, 23, 0),    // repeated stamps
        loggerTimes(500, 41, 29, 97),  // all three, missing ones too
        loggerTimes(500, 3, 5, 0),     // too many out of place: one sort of all
    };
    std::vector<std::int64_t> lateFirst = loggerTimes(500, 0, 0, 0);
    lateFirst[0] = 1 << 30;  // one stamp far ahead of the rest
    cases.push_back(lateFirst);
    std::vector<std::int64_t> twoLoggers = loggerTimes(500, 0, 0, 0);
    std::rotate(twoLoggers.begin(), twoLoggers.begin() + 200, twoLoggers.end());
    cases.push_back(twoLoggers);
    for (const auto& times : cases) {
        std::map<std::int64_t, std::size_t> last;  // missing sorts last as the largest key
        for (std::size_t i = 0; i < times.size(); ++i)
            last[times[i] == M ? std::numeric_limits<std::int64_t>::max() : times[i]] = i;
        std::vector<std::string> expected;
        for (const auto& [time, row] : last) expected.push_back(std::to_string(row));

        std::vector<double> row(times.size());
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<double>(i);
        Table once, twice;
        for (Table* t : {&once, &twice}) {
            t->addColumn(Column::dateTimes("Date", times));
            t->addColumn(Column::numbers("row", row));
        }
        once.dropDuplicatesAndSort(0);
        twice.dropDuplicates(0);
        twice.sortBy(0);
        EXPECT_EQ(cells(once.column(1)), cells(twice.column(1))) << ::testing::PrintToString(times);
        EXPECT_EQ(cells(once.column(0)), cells(twice.column(0)));
        EXPECT_EQ(cells(once.column(1)), expected) << ::testing::PrintToString(times);
    }
}

// Keeping rows in place gives the column that taking them gives, for every kind of column,
// whether rows move back, forward, repeat or reverse.
TEST(TableOps, RowsKeptInPlaceAsTaken) {
    std::vector<std::size_t> swaps(300);
    std::iota(swaps.begin(), swaps.end(), 0);
    for (std::size_t i = 1; i + 1 < swaps.size(); i += 40) std::swap(swaps[i], swaps[i + 1]);
    std::vector<std::size_t> reversed(swaps.rbegin(), swaps.rend());
    std::vector<std::size_t> dropped;
    for (std::size_t i = 0; i < 300; i += 3) dropped.push_back(i);
    const std::vector<std::vector<std::size_t>> cases = {
        {}, {0}, {2, 1, 0}, {5, 5, 7}, {1, 0, 2, 4, 3}, swaps, reversed, dropped, {299, 0, 299},
    };
    std::vector<double> numbers(300);
    std::vector<std::int64_t> times(300);
    std::vector<std::string> texts(300);
    std::vector<std::uint8_t> notes(300);
    for (std::size_t i = 0; i < 300; ++i) {
        numbers[i] = i % 7 == 0 ? std::nan("") : 0.5 * static_cast<double>(i);
        times[i] = static_cast<std::int64_t>(i) * 1000;
        texts[i] = i % 5 == 0 ? "" : "t" + std::to_string(i);
        notes[i] = static_cast<std::uint8_t>(i % 4);
    }
    const std::vector<Column> columns = {Column::numbers("n", numbers),
                                         Column::dateTimes("d", times), Column::texts("t", texts),
                                         Column::unread("u", notes), Column::unread("bare", 300)};
    for (const Column& c : columns) {
        for (const auto& rows : cases) {
            Column kept = c;
            kept.keepRows(rows);
            const Column taken = c.takeRows(rows);
            ASSERT_EQ(kept.size(), rows.size()) << c.name();
            if (c.hasNotes()) {
                EXPECT_EQ(kept.notes(), taken.notes());
            } else if (c.kind() != table::Kind::Unread) {
                EXPECT_EQ(cells(kept), cells(taken)) << c.name() << ::testing::PrintToString(rows);
            }
        }
        Column bad = c;
        EXPECT_THROW(bad.keepRows({0, 300}), std::out_of_range);
    }
}

TEST(TableOps, SortIsStableAndPutsMissingLast) {
    Table t;
    t.addColumn(Column::numbers("k", {2, std::nan(""), 1, 2, 1}));
    t.addColumn(Column::texts("tag", {"a", "b", "c", "d", ""}));
    t.sortBy(0);
    EXPECT_EQ(cells(t.column(1)), (std::vector<std::string>{"c", "~", "a", "d", "b"}));
    t.sortBy(1);
    EXPECT_EQ(cells(t.column(0)), (std::vector<std::string>{"2", "~", "1", "2", "1"}));
}

TEST(TableOps, ConvertsTextsToNumbersLosingOnlyNonNumbers) {
    Table t;
    t.addColumn(Column::texts("x", {"1.5", "n/a", "+2", "1,5", "", "-"}));
    t.toNumbers(0);
    EXPECT_EQ(cells(t.column(0)), (std::vector<std::string>{"1.5", "~", "2", "~", "~", "~"}));
}

TEST(TableOps, NumbersAreDateTimesOnlyAsYearsOrCompactDates) {
    Table n;
    n.addColumn(Column::numbers("x", {20200101, std::nan(""), 202001021330}));
    n.addColumn(Column::numbers("year", {2019, 2020, 2021}));
    n.toDateTimes(0);
    n.toDateTimes(1);
    EXPECT_EQ(cells(n.column(0)),
              (std::vector<std::string>{"2020-01-01 00:00:00", "~", "2020-01-02 13:30:00"}));
    EXPECT_EQ(cells(n.column(1)),
              (std::vector<std::string>{"2019-01-01 00:00:00", "2020-01-01 00:00:00",
                                        "2021-01-01 00:00:00"}));
    for (const std::vector<double>& v : {std::vector<double>{1, 2}, {2019.5}, {999}, {-2019}}) {
        Table t;
        t.addColumn(Column::numbers("x", v));
        EXPECT_THROW(t.toDateTimes(0), table::ParseError) << v[0];
    }
}

TEST(TableOps, JoinUnitesKindsAndKeepsRowCountsWithoutColumns) {
    Table a, b;
    a.addColumn(Column::numbers("x", {1.5}));
    b.addColumn(Column::dateTimes("x", {table::toMicros(2020, 1, 2)}));
    b.addColumn(Column::texts("y", {"q"}));
    const Table j = table::join({a, b});
    EXPECT_EQ(cells(j.column("x")), (std::vector<std::string>{"1.5", "2020-01-02 00:00:00"}));
    EXPECT_EQ(cells(j.column("y")), (std::vector<std::string>{"~", "q"}));

    Table t;
    t.addColumn(Column::numbers("only", {1, 2, 3}));
    t.removeColumn(0);
    EXPECT_EQ(t.rowCount(), 3u);
    EXPECT_THROW(t.addColumn(Column::numbers("short", {1})), table::ColumnError);
}

// An unread column is never read as values; its notes follow the rows through every step
// that reshapes a table, and converting to numbers makes what is not a number missing.
TEST(TableOps, UnreadColumnsFollowTheRowsButGiveNoValues) {
    using table::Kind;
    constexpr std::uint8_t kText = table::kNoteNotNumber;
    constexpr std::uint8_t kMissing = table::kNoteMissing | table::kNoteNotNumber;
    Table t;
    t.addColumn(Column::numbers("v", {1, 2, 3, 4}));
    t.addColumn(Column::unread("gust", std::vector<std::uint8_t>{0, kText, 0, kMissing}));
    t.addColumn(Column::unread("date", 4));
    EXPECT_EQ(t.column(1).missingCount(), 1u);
    EXPECT_THROW(t.column(2).missingCount(), std::logic_error);
    EXPECT_THROW(t.column(1).numbers(), std::logic_error);
    EXPECT_THROW(t.column(1).toText(0), std::logic_error);
    EXPECT_THROW(t.toDateTimes(1), table::ColumnError);
    EXPECT_THROW(t.sortBy(1), table::ColumnError);
    EXPECT_THROW(t.dropDuplicates(2), table::ColumnError);
    EXPECT_THROW(Column::texts("t", {"a"}).append(Column::unread("u", 1)), table::ColumnError);

    Table join = table::join({t, t});
    EXPECT_EQ(join.column(1).notes(),
              (std::vector<std::uint8_t>{0, kText, 0, kMissing, 0, kText, 0, kMissing}));
    EXPECT_EQ(join.column(2).size(), 8u);
    Table other;
    other.addColumn(Column::numbers("gust", {1}));
    EXPECT_THROW(table::join({t, other}), table::ColumnError);

    Table withoutNotes = t;
    EXPECT_THROW(withoutNotes.dropMissingRows(), std::logic_error);
    t.removeColumn(2);
    t.toNumbers(1);
    t.dropMissingRows();
    EXPECT_EQ(cells(t.column(0)), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(t.column(1).notes(), (std::vector<std::uint8_t>{0, 0}));
}

}  // namespace
