#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "table/csv.h"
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

TEST(CsvReader, ReadsTheDialect) {
    const std::vector<GoodCase> cases = {
        {"quoted commas, line breaks, doubled quotes",
         "name,note\n\"a,b\",\"one\ntwo\"\n\"say \"\"hi\"\"\",x\n",
         "name[T]:a,b;say \"hi\" | note[T]:one\ntwo;x"},
        {"BOM and CRLF", "\xEF\xBB\xBF" "Date,PM10\r\n2020-01-01,1.5\r\n2020-01-02,2\r\n",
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
        {"blank lines skipped, no final line end", "\na,b\n\n1,2\n  \n3,4",
         "a[N]:1;3 | b[N]:2;4"},
        {"blanks around fields, quoted ones kept", "a,b,c\n x , \"y\" ,\" z \"\n",
         "a[T]:x | b[T]:y | c[T]: z "},
        {"missing texts", "a\nx\nNA\n\"\"\n", "a[T]:x;~;~"},
        {"repeated header names", "a,a,b,a.1\n1,2,3,4\n", "a[N]:1 | a.2[N]:2 | b[N]:3 | a.1[N]:4"},
        {"a quote inside an unquoted field is a character", "a\nsay \"x\"\n", "a[T]:say \"x\""},
        {"UTF-8 names and values", "Temp (\xC2\xB0" "C),\xC2\xB5g\n\xE2\x80\x94,1\n",
         "Temp (\xC2\xB0" "C)[T]:\xE2\x80\x94 | \xC2\xB5g[N]:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dump(table::parseCsv(c.text)), c.expected);
    }
}

struct BadCase {
    const char* what;
    std::string text;
    std::size_t line;
    std::string reason;
};

TEST(CsvReader, RejectsMalformedTextWithItsLine) {
    const std::vector<BadCase> cases = {
        {"empty", "", 0, "the file is empty"},
        {"BOM only", "\xEF\xBB\xBF", 0, "the file is empty"},
        {"blank lines only", "\n  \r\n\n", 0, "the file is empty"},
        {"too many fields", "a,b\n1,2\n1,2,3\n", 3, "3 fields, the header has 2"},
        {"too many fields after a multi-line field", "a,b\n\"x\ny\",1\n1,2,3\n", 4,
         "3 fields, the header has 2"},
        {"unterminated quote", "a,b\n1,2\n\"open,3\n4,5\n", 3, "a quote that is never closed"},
        {"text after a closing quote", "a\n\"x\"y\n", 2, "text after a closing quote"},
        {"NUL byte", std::string("a\nx\0y\n", 6), 2, "a NUL byte: not a text file"},
        {"invalid UTF-8", "a\n\xFF\n", 2, "not UTF-8 text"},
        {"overlong UTF-8", "a\nb\n\xC0\xAF\n", 3, "not UTF-8 text"},
        {"truncated UTF-8 at the end", "a\n\xE2\x82", 2, "not UTF-8 text"},
        {"UTF-16", std::string("\xFF\xFE" "a\0", 4), 1, "not UTF-8 text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            table::parseCsv(c.text, "in.csv");
            ADD_FAILURE() << "no error";
        } catch (const table::ParseError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_EQ(e.source(), "in.csv");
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

    const auto bad = write("large_bad.csv", text + "\xFF,1\n");
    try {
        table::readCsv(bad);
        ADD_FAILURE() << "no error";
    } catch (const table::ParseError& e) {
        EXPECT_EQ(e.line(), kRows + 2u);
        EXPECT_EQ(e.reason(), "not UTF-8 text");
    }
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

}  // namespace
