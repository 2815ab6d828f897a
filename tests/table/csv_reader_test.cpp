#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "table/csv.h"
#include "table/errors.h"
#include "table/name_index.h"
#include "table/parse_error.h"

namespace {

using table::Kind;

// "name[N|T|D]:cell;cell..." per column, columns joined by " | "; "~" marks a missing value.
std::string dump(const table::Table& t) {
    std::string out;
    for (const auto& c : t.columns()) {
        if (!out.empty()) out += " | ";
        out += c.name();
        out += c.kind() == Kind::Numbers ? "[N]:" : c.kind() == Kind::Texts ? "[T]:" : "[D]:";
        for (std::size_t r = 0; r < c.size(); ++r) {
            if (r) out += ';';
            out += c.isMissing(r) ? "~" : c.toText(r);
        }
    }
    return out;
}

struct GoodCase {
    const char* what;
    std::string text;
    std::string expected;
};

std::vector<GoodCase> dialectCases() {
    return {
        {"quoted commas, line breaks, doubled quotes",
         "name,note\n\"a,b\",\"one\ntwo\"\n\"say \"\"hi\"\"\",x\n",
         "name[T]:a,b;say \"hi\" | note[T]:one\ntwo;x"},
        {"BOM and CRLF",
         "\xEF\xBB\xBF"
         "Date,PM10\r\n2020-01-01,1.5\r\n2020-01-02,2\r\n",
         "Date[T]:2020-01-01;2020-01-02 | PM10[N]:1.5;2"},
        {"CRLF inside quotes is kept", "a\r\n\"x\r\ny\"\r\n", "a[T]:x\r\ny"},
        {"a quoted last field before a final CR", "a\n1\n\"x\"\r", "a[T]:1;x"},
        {"header only", "a,b\n", "a[N]: | b[N]:"},
        {"short records are padded", "a,b,c\n1,2\n4,5,6\n", "a[N]:1;4 | b[N]:2;5 | c[N]:~;6"},
        {"missing markers in a number column", "d,v\nx,1\ny,n/a\nz,-\nw,NA\nv, 2.5 \nu,\nt,NaN\n",
         "d[T]:x;y;z;w;v;u;t | v[N]:1;~;~;~;2.5;~;~"},
        {"a text anywhere makes the column texts, kept as written",
         "site,PM10\n007,1\n1e3,2\nA12,3\n", "site[T]:007;1e3;A12 | PM10[N]:1;2;3"},
        {"columns turning texts at different rows re-read earlier rows, multi-line ones too",
         "a,b,c\n1,2,3\nx,\"4\n5\",6\n7,8,y\n", "a[T]:1;x;7 | b[T]:2;4\n5;8 | c[T]:3;6;y"},
        {"number forms", "v,w\n+5,inf\n.5,1\n\"3.5\",2\n", "v[N]:5;0.5;3.5 | w[T]:inf;1;2"},
        {"blank lines skipped, no final line end", "\na,b\n\n1,2\n  \n3,4", "a[N]:1;3 | b[N]:2;4"},
        {"lines ended by CR alone, a CRLF in quotes kept", "a,b\r1,\"x\r\ny\"\r\r2,z\r",
         "a[N]:1;2 | b[T]:x\r\ny;z"},
        {"a last line cut short is left out", "a,b,c\n1,2,3\nx,\"y\"", "a[N]:1 | b[N]:2 | c[N]:3"},
        {"a short last line with its line end is padded", "a,b,c\n1,2,3\n4,5\r\n",
         "a[N]:1;4 | b[N]:2;5 | c[N]:3;~"},
        {"blanks around fields, quoted ones kept", "a,b,c\n x , \"y\" ,\" z \"\n",
         "a[T]:x | b[T]:y | c[T]: z "},
        {"missing texts", "a\nx\nNA\n\"\"\n", "a[T]:x;~;~"},
        {"repeated header names", "a,a,b,a.1,a\n1,2,3,4,5\n",
         "a[N]:1 | a.2[N]:2 | b[N]:3 | a.1[N]:4 | a.3[N]:5"},
        {"a quote inside an unquoted field is a character", "a\nsay \"x\"\n", "a[T]:say \"x\""},
        {"UTF-8 names and values",
         "Temp (\xC2\xB0"
         "C),\xC2\xB5g\n\xE2\x80\x94,1\n",
         "Temp (\xC2\xB0"
         "C)[T]:\xE2\x80\x94 | \xC2\xB5g[N]:1"},
        // Encodings: what is not UTF-8 is Windows-1252; UTF-16 with its byte-order mark.
        {"Windows-1252",
         "PM10 (\xB5g/m\xB3),T (\xB0"
         "C)\n1,2\n\x80\x81\x9F\xFF,3\n",
         "PM10 (\xC2\xB5g/m\xC2\xB3)[T]:1;\xE2\x82\xAC\xC2\x81\xC5\xB8\xC3\xBF | "
         "T (\xC2\xB0"
         "C)[N]:2;3"},
        {"Windows-1252 found after UTF-8 reads the whole text again",
         "a\n\xC3\xA9t\xC3\xA9\n\xE9t\xE9\n",
         "a[T]:\xC3\x83\xC2\xA9t\xC3\x83\xC2\xA9;\xC3\xA9t\xC3\xA9"},
        {"UTF-16 little-endian",
         std::string("\xFF\xFE"
                     "a\0,\0b\0\n\0"
                     "1\0,\0\xB5\0",
                     16),
         "a[N]:1 | b[T]:\xC2\xB5"},
        {"UTF-16 big-endian, beyond the basic plane",
         std::string("\xFE\xFF\0a\0\n\xD8\x3D\xDE\x00", 10), "a[T]:\xF0\x9F\x98\x80"},
        // Separators: semicolons or tabs when the header holds no comma.
        {"semicolons with decimal commas; a number among texts keeps a point",
         "d;v;w\nx;12,5;1,5\ny; -0,25 ;n.v.\nz;1.5;1.234,5\n",
         "d[T]:x;y;z | v[N]:12.5;-0.25;1.5 | w[T]:1.5;n.v.;1.234,5"},
        {"semicolons, quoted fields and a comma in a quoted header name",
         "\"a,b\";c\n\"x;y\";\"2,5\"\n", "a,b[T]:x;y | c[N]:2.5"},
        {"semicolons, empty and missing fields", "a;b;c\n1;;\n2\n",
         "a[N]:1;2 | b[N]:~;~ | c[N]:~;~"},
        {"a comma in the header decides", "a,b;c\n1,2;3\n", "a[N]:1 | b;c[T]:2;3"},
        {"commas keep their decimal point only", "a,b\n\"1,5\",2\n", "a[T]:1,5 | b[N]:2"},
        {"tabs separate and are not blanks", "a\tb\tc\n 1 \t\t3\nx y\t2\t\n",
         "a[T]:1;x y | b[N]:~;2 | c[N]:3;~"},
        {"tabs at the end of a one-column header are blanks", "a\t\n1\n", "a[N]:1"},
    };
}

TEST(CsvReader, ReadsTheDialect) {
    for (const auto& c : dialectCases()) {
        SCOPED_TRACE(c.what);
        // Read in pieces on several threads, the text gives the same table.
        for (const unsigned pieces : {1u, 2u, 3u, 7u}) {
            SCOPED_TRACE(pieces);
            table::ReadOptions options;
            options.pieces = pieces;
            EXPECT_EQ(dump(table::parseCsv(c.text, "CSV text", options)), c.expected);
        }
    }
}

TEST(CsvReader, RejectsMalformedTextSayingWhereAndWhat) {
    const struct {
        const char* what;
        std::string text;
        std::size_t line;
        std::string message;  // what(): where, what, the value
    } cases[] = {
        {"empty", "", 0, "in.csv: the file is empty"},
        {"BOM only", "\xEF\xBB\xBF", 0, "in.csv: the file is empty"},
        {"blank lines only", "\n  \r\n\n", 0, "in.csv: the file is empty"},
        {"too many fields", "a,b\n1,2\n1,2,3\n", 3,
         "in.csv: line 3, column 3: 3 fields, the header has 2: '3'"},
        {"too many fields after a multi-line field", "a;b\n\"x\ny\";1\n1;2;\xB5\n", 4,
         "in.csv: line 4, column 3: 3 fields, the header has 2: '\xC2\xB5'"},
        {"unterminated quote", "a,b\n1,2\n3,\"open,3\n4,5\n", 3,
         "in.csv: line 3, column 2: a quote that is never closed: '\"open'"},
        {"text after a closing quote", "a;b\n1;\"x\"y;2\n", 2,
         "in.csv: line 2, column 2: text after a closing quote: '\"x\"y'"},
        {"NUL byte", std::string("a,b\nv,x\0y\n", 11), 2,
         "in.csv: line 2, column 2: a NUL byte: not a text file: 'x\\x00y'"},
        {"NUL byte in Windows-1252", std::string("a;b\n\xB5;\0\n", 9), 2,
         "in.csv: line 2, column 2: a NUL byte: not a text file: '\\x00'"},
        {"UTF-16 with a NUL character",
         std::string("\xFF\xFE"
                     "a\0\n\0\0\0",
                     8),
         2, "in.csv: line 2: a NUL character: not a text file"},
        {"UTF-16 with a lone surrogate",
         std::string("\xFF\xFE"
                     "a\0\x00\xDC",
                     6),
         1, "in.csv: line 1: not UTF-16 text: a surrogate without its pair"},
        {"UTF-16 of an odd length", std::string("\xFE\xFF\0a\0\n\0", 7), 2,
         "in.csv: line 2: not UTF-16 text: an odd number of bytes"},
    };
    for (const auto& c : cases) {
        // Columns whose values are not kept are read field by field all the same.
        for (const auto& [pieces, others] : {std::pair{1u, table::Keep::Values},
                                             {3u, table::Keep::Values},
                                             {1u, table::Keep::Nothing},
                                             {3u, table::Keep::Notes}}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces " + std::to_string(pieces) + ", keep " +
                         std::to_string(static_cast<int>(others)));
            table::ReadOptions options;
            options.pieces = pieces;
            options.others = others;
            try {
                table::parseCsv(c.text, "in.csv", options);
                ADD_FAILURE() << "no error";
            } catch (const table::ParseError& e) {
                EXPECT_EQ(e.line(), c.line);
                EXPECT_EQ(e.source(), "in.csv");
                EXPECT_EQ(std::string(e.what()), c.message);
            }
        }
    }
}

// Rows of every shape the pieces must agree on: CRLF and LF, blank lines, short rows,
// missing markers, a column whose only text comes late ("1.50" must stay as written), and
// a number column with a decimal comma when the separator is a semicolon.
std::string mixedRows(char sep, int rows) {
    const std::string s(1, sep);
    std::string text = "id" + s + "v" + s + "w" + s + "late\n";
    for (int i = 0; i < rows; ++i) {
        const std::string v = sep == ';' ? std::to_string(i) + ",5" : std::to_string(i) + ".5";
        if (i % 97 == 0) text += "\n";
        if (i % 13 == 0) {
            text += std::to_string(i) + s + "NA\r\n";  // short, CRLF
            continue;
        }
        text += std::to_string(i) + s + v + s + "-" + s + (i == rows - 2 ? "text" : "1.50") + "\n";
    }
    return text;
}

TEST(CsvReader, PiecesReadTheSameTableAndFaultsAsOneReading) {
    for (const char sep : {',', ';'}) {
        SCOPED_TRACE(sep);
        const std::string text = mixedRows(sep, 3000);
        table::ReadOptions one;
        one.pieces = 1;
        const std::string expected = dump(table::parseCsv(text, "t", one));
        EXPECT_NE(expected.find("late[T]:~;1.50;"), std::string::npos);
        for (const unsigned pieces : {2u, 3u, 5u}) {
            table::ReadOptions options;
            options.pieces = pieces;
            EXPECT_EQ(dump(table::parseCsv(text, "t", options)), expected) << pieces;
        }
    }

    // What a piece cannot settle alone goes to one reading from the start: a quoted field
    // across lines near the end, and faults, whose line is counted from the file's start.
    const std::string rows = mixedRows(',', 3000);
    const struct {
        const char* what;
        std::string tail;
    } tails[] = {
        {"a quoted field over two lines", "1,2,3,\"x\n,y\"\n"},
        {"Windows-1252 late", "1,2,3,\xB5\n"},
        {"too many fields", "1,2,3,4,5\n"},
        {"a NUL byte", std::string("1,2,\0,4\n", 8)},
        {"an unterminated quote", "1,2,3,\"x\n5,6\n"},
        {"a last line cut short", "1,2"},
    };
    for (const auto& t : tails) {
        SCOPED_TRACE(t.what);
        const std::string text = rows + t.tail;
        std::string expected;
        table::ReadOptions options;
        for (const unsigned pieces : {1u, 4u}) {
            options.pieces = pieces;
            std::string got;
            try {
                got = dump(table::parseCsv(text, "t", options));
            } catch (const table::ParseError& e) {
                got = e.what();
            }
            if (pieces == 1)
                expected = got;
            else
                EXPECT_EQ(got, expected);
        }
    }
}

// Per row of a column: "~" missing, "#" not a number (once converted, Table::toNumbers,
// also missing), "." a number.
std::string notesOf(const table::Column& c) {
    std::string out;
    for (const std::uint8_t n : c.notes())
        out += n & table::kNoteMissing ? '~' : n & table::kNoteNotNumber ? '#' : '.';
    return out;
}

std::string notesOf(table::Table full, std::size_t c) {
    std::string out;
    for (std::size_t r = 0; r < full.rowCount(); ++r)
        out += full.column(c).isMissing(r) ? "~" : ".";
    full.toNumbers(c);
    for (std::size_t r = 0; r < out.size(); ++r)
        if (out[r] == '.' && full.column(c).isMissing(r)) out[r] = '#';
    return out;
}

// A column that is not kept comes unread: its notes say what a full reading would hold, its
// values cannot be had, and the kept columns are as in a full reading.
TEST(CsvReader, ColumnsNotKeptComeUnreadWithTheirNotes) {
    std::vector<GoodCase> cases = dialectCases();
    cases.push_back({"a quoted number with blanks: a text that converts",
                     "a;b;c\n\" 5 \";\" 2,5\";x\n1;2;1e3\n", ""});
    cases.push_back(
        {"dates, words and markers", "d,v\n2024-01-01 10:00:00,NA\nnull,-\n-,1e3\n", ""});
    cases.push_back(
        {"pieces with blank lines, short rows and a late text", mixedRows(',', 3000), ""});
    cases.push_back({"the same with decimal commas", mixedRows(';', 3000), ""});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const unsigned pieces : {1u, 3u}) {
            SCOPED_TRACE(pieces);
            table::ReadOptions options;
            options.pieces = pieces;
            const table::Table full = table::parseCsv(c.text, "t", options);

            options.others = table::Keep::Notes;
            const table::Table notes = table::parseCsv(c.text, "t", options);
            options.others = table::Keep::Nothing;
            const table::Table nothing = table::parseCsv(c.text, "t", options);
            ASSERT_EQ(notes.columnCount(), full.columnCount());
            ASSERT_EQ(nothing.columnCount(), full.columnCount());
            for (std::size_t k = 0; k < full.columnCount(); ++k) {
                EXPECT_EQ(notes.column(k).name(), full.column(k).name());
                EXPECT_EQ(notes.column(k).kind(), Kind::Unread);
                EXPECT_EQ(notesOf(notes.column(k)), notesOf(full, k)) << k;
                EXPECT_EQ(nothing.column(k).kind(), Kind::Unread);
                EXPECT_FALSE(nothing.column(k).hasNotes());
                EXPECT_EQ(nothing.column(k).size(), full.rowCount());
                EXPECT_THROW(nothing.column(k).isMissing(0), std::logic_error);
                EXPECT_THROW(notes.column(k).toText(0), std::logic_error);
                EXPECT_THROW(notes.column(k).numbers(), std::logic_error);
            }

            // Every second column kept: those are read as always.
            options.keep = {table::Keep::Nothing, table::Keep::Values};
            options.others = table::Keep::Notes;
            const table::Table some = table::parseCsv(c.text, "t", options);
            for (std::size_t k = 0; k < full.columnCount(); ++k) {
                if (k == 1) {
                    table::Table a, b;
                    a.addColumn(full.column(1));
                    b.addColumn(some.column(1));
                    EXPECT_EQ(dump(b), dump(a));
                } else {
                    EXPECT_EQ(some.column(k).kind(), Kind::Unread);
                    EXPECT_EQ(some.column(k).hasNotes(), k != 0);
                }
            }
        }
    }
}

TEST(CsvReader, FirstColumnAsDateTimesOnlyWhereItReadsAlike) {
    table::ReadOptions dates;
    dates.firstColumn = table::FirstColumn::DateTimes;
    // The common form, with missing values: date-times, as parseDateTimes reads them.
    std::string iso = "Date,v\n";
    for (int i = 0; i < 400; ++i) {
        char row[40];
        std::snprintf(row, sizeof row, "2024-02-%02d%c%02d:%02d:59,%d\n", 1 + i % 29,
                      i % 2 ? 'T' : ' ', i % 24, i % 60, i);
        iso += i % 50 == 7 ? std::string("NA,1\n") : row;
    }
    table::Table plain = table::parseCsv(iso, "t");
    plain.toDateTimes(0);
    for (const unsigned pieces : {1u, 3u}) {
        dates.pieces = pieces;
        const table::Table t = table::parseCsv(iso, "t", dates);
        ASSERT_EQ(t.column(0).kind(), Kind::DateTimes);
        EXPECT_EQ(dump(t), dump(plain));
    }

    // Kept for its texts, column 0 is date-times only where each value comes back as
    // written: the form with a blank, not the one with a 'T'.
    table::ReadOptions same;
    same.firstColumn = table::FirstColumn::SameTexts;
    std::string blank = iso;
    std::replace(blank.begin(), blank.end(), 'T', ' ');
    std::string asTexts = dump(table::parseCsv(blank, "t"));
    asTexts.replace(asTexts.find("Date[T]"), 7, "Date[D]");
    for (const unsigned pieces : {1u, 3u}) {
        same.pieces = pieces;
        EXPECT_EQ(dump(table::parseCsv(blank, "t", same)), asTexts);
        EXPECT_EQ(dump(table::parseCsv(iso, "t", same)), dump(table::parseCsv(iso, "t")));
    }

    // Any other column 0 is read as without the option, in one piece or several.
    const struct {
        const char* what;
        std::string text;
    } others[] = {
        {"seconds missing later", iso + "2024-03-01 10:00,1\n"},
        {"a fraction", "d\n2024-03-01 10:00:00.5\n"},
        {"day first", "d\n01/02/2024 10:00:00\n"},
        {"years as numbers", "d\n2024\n2025\n"},
        {"blanks kept by quotes", "d\n\" 2024-03-01 10:00:00\"\n"},
        {"not a date at all", iso + "soon,1\n"},
        {"an impossible day", "d\n2023-02-29 00:00:00\n"},
    };
    for (const auto& o : others) {
        SCOPED_TRACE(o.what);
        for (const unsigned pieces : {1u, 3u}) {
            dates.pieces = pieces;
            EXPECT_EQ(dump(table::parseCsv(o.text, "t", dates)),
                      dump(table::parseCsv(o.text, "t")));
        }
    }
}

class CsvFiles : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = ::testing::TempDir() + "csv_files_" + name;
        std::ofstream(path, std::ios::binary) << text;
        m_paths.push_back(path);
        return path;
    }
    void TearDown() override {
        for (const auto& p : m_paths) std::remove(p.c_str());
    }

private:
    std::vector<std::string> m_paths;
};

TEST_F(CsvFiles, JoinsFilesByColumnNameInOrderOfFirstAppearance) {
    const auto a = write("a.csv", "Date,PM10,O3,site\n2020-01-01,1,2,7\n2020-01-02,3,4,8\n");
    const auto b = write("b.csv", "Date,NO2,PM10,site\n2020-01-03,5,6,north\n");
    const table::Table t = table::readAndJoin({a, b});
    EXPECT_EQ(dump(t),
              "Date[T]:2020-01-01;2020-01-02;2020-01-03 | PM10[N]:1;3;6 | O3[N]:2;4;~ | "
              "site[T]:7;8;north | NO2[N]:~;~;5");
}

// Files of several MB are read through a window that gives memory back behind it; a text
// in the last row must still re-read the first rows, and a fault at the very end must still
// be found.
TEST_F(CsvFiles, LargeFilesAreReadWhole) {
    constexpr int kRows = 300000;
    std::string text = "id,v\n";
    for (int i = 0; i < kRows; ++i) text += std::to_string(i) + "," + std::to_string(2 * i) + "\n";
    const auto good = write("large.csv", text + "x,1\n");
    const table::Table t = table::readCsv(good);
    ASSERT_EQ(t.rowCount(), kRows + 1u);
    ASSERT_EQ(t.column(0).kind(), Kind::Texts);
    EXPECT_EQ(t.column(0).text(0), "0");
    EXPECT_EQ(t.column(0).text(kRows / 2), std::to_string(kRows / 2));
    EXPECT_EQ(t.column(0).text(kRows), "x");
    EXPECT_EQ(t.column(1).numbers()[kRows - 1], 2.0 * (kRows - 1));

    const auto bad = write("large_bad.csv", text + std::string("\0,1\n", 4));
    try {
        table::readCsv(bad);
        ADD_FAILURE() << "no error";
    } catch (const table::ParseError& e) {
        EXPECT_EQ(e.line(), kRows + 2u);
        EXPECT_EQ(e.reason(), "a NUL byte: not a text file");
    }

    // UTF-8 at the start, a byte that is not at the end: all of it is Windows-1252.
    const auto latin = write("large_latin.csv", "\xC2\xB5," + text.substr(2) + "\xB5,1\n");
    const table::Table l = table::readCsv(latin);
    EXPECT_EQ(l.column(0).name(), "\xC3\x82\xC2\xB5");
    EXPECT_EQ(l.column(0).text(kRows), "\xC2\xB5");
    EXPECT_EQ(l.column(1).numbers()[kRows - 1], 2.0 * (kRows - 1));
}

// A file read in pieces counts each piece's lines from the file itself, apart from the text
// the pieces parse; the table is still that of one reading.
TEST_F(CsvFiles, PiecesOfAFileReadAsOneReading) {
    const std::string text = mixedRows(',', 3000);
    const auto path = write("pieces.csv", text);
    table::ReadOptions one;
    one.pieces = 1;
    const std::string expected = dump(table::parseCsv(text, path, one));
    for (const unsigned pieces : {2u, 3u}) {
        table::ReadOptions options;
        options.pieces = pieces;
        EXPECT_EQ(dump(table::readCsv(path, options)), expected) << pieces;
    }
}

TEST_F(CsvFiles, FirstColumnsJoinAsDateTimesOnlyWhenAllAreUnderOneName) {
    table::ReadOptions dates;
    dates.firstColumn = table::FirstColumn::DateTimes;
    const auto a = write("iso_a.csv", "Date,v\n2024-01-01 00:00:00,1\n");
    const auto b = write("iso_b.csv", "Date,v\n2024-01-02 00:00:00,2\n");
    const auto c = write("day_first.csv", "Date,v\n03/01/2024 00:00,3\n");
    const auto d = write("other_name.csv", "When,v\n2024-01-04 00:00:00,4\n");
    const table::Table ab = table::readAndJoin({a, b}, dates);
    EXPECT_EQ(ab.column(0).kind(), Kind::DateTimes);
    EXPECT_EQ(dump(ab), "Date[D]:2024-01-01 00:00:00;2024-01-02 00:00:00 | v[N]:1;2");
    for (const auto& pair : {std::vector<std::string>{a, c}, std::vector<std::string>{a, d}})
        EXPECT_EQ(dump(table::readAndJoin(pair, dates)), dump(table::readAndJoin(pair)));
}

// What to keep goes by the place in the joined table, whatever the place in each file.
TEST_F(CsvFiles, JoinedFilesKeepColumnsByTheirJoinedPlace) {
    const auto a = write("keep_a.csv", "Date,WD,WS\n2020-01-01 00:00:00,10,1\n");
    const auto b = write("keep_b.csv", "Date,Gust,WS,WD\nx,NA,2,20\n");
    table::ReadOptions options;
    options.firstColumn = table::FirstColumn::DateTimes;
    options.keep = {table::Keep::Nothing, table::Keep::Values, table::Keep::Values};
    options.others = table::Keep::Notes;
    const table::Table t = table::readAndJoin({a, b}, options);
    ASSERT_EQ(t.columnCount(), 4u);
    EXPECT_EQ(t.column(0).kind(), Kind::Unread);
    EXPECT_FALSE(t.column(0).hasNotes());
    EXPECT_EQ(t.column(0).size(), 2u);
    EXPECT_EQ(t.column(1).name(), "WD");
    EXPECT_EQ(t.column(1).numbers(), (std::vector<double>{10, 20}));
    EXPECT_EQ(t.column(2).numbers(), (std::vector<double>{1, 2}));
    // Gust: missing where file a has no such column, and where file b says so.
    EXPECT_EQ(t.column(3).name(), "Gust");
    EXPECT_EQ(notesOf(t.column(3)), "~~");
}

// A file read while its writer is at work ends in a line cut short: each file tells the line
// it left out. Lines ended by CR alone are lines, for the notes' line numbers too.
TEST_F(CsvFiles, EachFileTellsItsLastLineCutShort) {
    const auto whole = write("whole.csv", "Date,v,w\r2020-01-01,1,2\r2020-01-02,3\r");
    const auto cut = write("cut.csv", "Date,v,w\n2020-01-03,5,6\n\n2020-01-0");
    std::vector<table::FileRead> files;
    const table::Table t = table::readAndJoin({whole, cut}, {}, &files);
    EXPECT_EQ(dump(t), "Date[T]:2020-01-01;2020-01-02;2020-01-03 | v[N]:1;3;5 | w[N]:2;~;6");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].rows, 2u);
    EXPECT_EQ(files[0].cutLine, 0u);
    EXPECT_EQ(files[1].rows, 1u);
    EXPECT_EQ(files[1].cutLine, 4u);
    EXPECT_EQ(table::lineOfRow(whole, 1), 3u);
}

TEST_F(CsvFiles, AnyUnreadableFileFailsTheWholeJoin) {
    const auto good = write("good.csv", "a\n1\n");
    const auto empty = write("empty.csv", "");
    EXPECT_THROW(table::readAndJoin({good, empty}), table::ParseError);
    EXPECT_THROW(table::readAndJoin({good, good + ".absent"}), table::ParseError);
    EXPECT_THROW(table::readAndJoin({::testing::TempDir()}), table::ParseError);
    EXPECT_THROW(table::readAndJoin({}), table::ParseError);
    EXPECT_EQ(table::readAndJoin({good, good}).rowCount(), 2u);
}

// A wide file's names are looked up by hash wherever a reading or a join matches them: the
// names compared stay a small multiple of the columns, where a search through the names so
// far made for each column would compare billions.
TEST_F(CsvFiles, WideFilesAreReadAndJoinedInWorkLinearInTheColumns) {
    constexpr std::size_t kColumns = 100000;
    std::string header = "Date", row = "2020-01-01 00:00:00", other = "Date";
    for (std::size_t c = 1; c < kColumns; ++c) {
        header += ",c" + std::to_string(c);
        row += "," + std::to_string(c % 7);
        // The second file: the columns in the other order, every other one new.
        other += ",c" + std::to_string(c % 2 ? kColumns - c : kColumns + c);
    }
    const auto a = write("wide_a.csv", header + "\n" + row + "\n");
    const auto b = write("wide_b.csv", other + "\n" + row + "\n");
    table::ReadOptions options;
    options.keep = {table::Keep::Values, table::Keep::Values, table::Keep::Nothing};
    options.others = table::Keep::Notes;

    const std::size_t before = table::NameIndex::comparisons();
    const table::Table t = table::readAndJoin({a, b}, options);
    const std::size_t compared = table::NameIndex::comparisons() - before;
    ASSERT_EQ(t.columnCount(), kColumns + kColumns / 2 - 1);
    EXPECT_EQ(t.rowCount(), 2u);
    // c1: the first file's column 1 and the second's last, kept by its joined place.
    EXPECT_EQ(t.column(1).numbers(), (std::vector<double>{1, 99999 % 7}));
    EXPECT_EQ(t.column(2).kind(), Kind::Unread);
    EXPECT_TRUE(t.column(3).hasNotes());
    EXPECT_LE(compared, 4 * kColumns);
}

// A file of NUL bytes is refused at its first byte, before any line end is looked for: this
// one, of 64 GiB (sparse), could neither be scanned nor held in memory in a test's time.
TEST_F(CsvFiles, AFileOfNulBytesIsRefusedAtItsFirstByte) {
    const auto path = write("nul.csv", "");
    ASSERT_EQ(::truncate(path.c_str(), off_t{64} << 30), 0);
    const auto refused = [](const auto& read) {
        try {
            read();
            ADD_FAILURE() << "no error";
        } catch (const table::ParseError& e) {
            EXPECT_EQ(e.line(), 1u);
            EXPECT_EQ(e.column(), 1u);
            EXPECT_EQ(e.reason(), "a NUL byte: not a text file");
        }
    };
    refused([&] { table::readCsv(path); });
    refused([&] { table::readHeader(path); });
}

// A logger that rewrites its file cuts it under a reading: the pages past the cut can no
// longer be read, on whichever of the reading's threads touches them next. The reading ends
// with ChangedError, however it was read, and the process goes on.
TEST_F(CsvFiles, AFileCutWhileItIsReadIsAChangedFile) {
    std::string text = "Date,v,w\n";
    for (int i = 0; i < 1000000; ++i)
        text += "2020-01-01 00:00:00," + std::to_string(i) + "," + std::to_string(i % 97) + "\n";
    for (const unsigned pieces : {1u, 0u}) {
        SCOPED_TRACE(pieces);
        const auto path = write("cut.csv", text);
        std::atomic<bool> cut{false};
        table::ReadOptions options;
        options.pieces = pieces;
        options.progress = [&](double share) {
            if (share > 0.2 && !cut.exchange(true)) {
                ASSERT_EQ(::truncate(path.c_str(), 4096), 0);
            }
        };
        try {
            table::readCsv(path, options);
            ADD_FAILURE() << "no error";
        } catch (const table::ChangedError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_NE(std::string(e.what()).find("shrank from " + std::to_string(text.size()) +
                                                 " to 4096 bytes"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(cut);
    }
}

}  // namespace
