/*
 * Checks run::read_input_table by writing CSV bytes into a temporary folder, reading them back and
 * comparing a text rendering of each column, its name first, against expected cells. The cases
 * cover typesetting of column names, quoting, byte order marks, line endings, encodings,
 * separators and decimal commas, missing markers, and joining several files. Any reading fault
 * throws table::ParseError for the whole list of files. A last test hands a MessageSink to the
 * reader and checks the one note written for each column that holds values that are not numbers.
 */
#include "run/input_table.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <string>
#include <vector>

#include "qt_print.h"
#include "table/parse_error.h"

namespace {

class InputTableTest : public ::testing::Test {
protected:
    // Creates or truncates the file of that name, so loops that reuse one name read only the
    // latest bytes; the QFile closes when it goes out of scope, before the caller reads the path.
    // A failed open is recorded, but the path is still returned.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

private:
    QTemporaryDir m_dir;
};

// Column 0 as text, every other column as numbers with "nan" for missing.
std::vector<std::vector<std::string>> cells(const run::InputTable& t) {
    // Each inner vector is one column: its name, then one entry per row. Past column 0 a NaN is
    // written as "nan" rather than through toText, so missing values compare alike however toText
    // shows them.
    std::vector<std::vector<std::string>> out;
    for (size_t c = 0; c < t.columnCount(); ++c) {
        std::vector<std::string> column{t.column(c).name()};
        for (size_t r = 0; r < t.rowCount(); ++r) {
            if (c == 0) {
                column.push_back(t.column(c).toText(r));
            } else {
                const double v = t.column(c).numbers()[r];
                column.push_back(std::isnan(v) ? "nan" : t.column(c).toText(r));
            }
        }
        out.push_back(column);
    }
    return out;
}

using Cells = std::vector<std::vector<std::string>>;

TEST_F(InputTableTest, ReadsConvertsAndNamesColumns) {
    // Expected cells are listed column by column. In the first case only the names of columns 1
    // and 2 get markup; column 0's name and cells stay as read.
    const struct {
        const char* name;
        QByteArray csv;
        Cells expected;
    } cases[] = {
        {"typeset names, column 0 untouched",
         "PM10 (ug/m3),PM2.5 (ug/m3),Temp (DEG_C)\n12,3.5,20\n",
         {{"PM10 (ug/m3)", "12"},
          {"PM$\\mathregular{_{2.5}}$ (\u00b5g/m$\\mathregular{^{3}}$)", "3.5"},
          {"Temp ($\\degree$C)", "20"}}},
        {"quoted commas and line breaks, BOM, CRLF",
         "\xef\xbb\xbf"
         "Site,\"NO2, hourly\"\r\n\"North,\nside\",\"7\"\r\nSouth,8\r\n",
         {{"Site", "North,\nside", "South"}, {"NO$\\mathregular{_{2}}$, hourly", "7", "8"}}},
        {"missing markers and words become missing numbers",
         "Date,a\n2024-01-01,n/a\n2024-01-02,-\n2024-01-03,\n2024-01-04,high\n2024-01-05,-1.5\n",
         {{"Date", "2024-01-01", "2024-01-02", "2024-01-03", "2024-01-04", "2024-01-05"},
          {"a", "nan", "nan", "nan", "nan", "-1.5"}}},
        {"numbers among texts in column 0 stay texts",
         "Station,a\n001,1\nNorth,2\n3e2,3\n",
         {{"Station", "001", "North", "3e2"}, {"a", "1", "2", "3"}}},
        {"short lines are padded", "Date,a,b\nx,1\n", {{"Date", "x"}, {"a", "1"}, {"b", "nan"}}},
        {"header only", "Date,PM10\n", {{"Date"}, {"PM$\\mathregular{_{10}}$"}}},
        {"a spreadsheet export: Windows-1252, semicolons, decimal commas",
         "Datum;PM10 [\xB5g/m3];Temp [\xB0"
         "C]\r\n01.03.2024 10:00;12,5;-0,5\r\n"
         "01.03.2024 11:00;n.v.;1\r\n",
         {{"Datum", "01.03.2024 10:00", "01.03.2024 11:00"},
          {"PM$\\mathregular{_{10}}$ [\u00b5g/m3]", "12.5", "nan"},
          {"Temp [\u00b0C]", "-0.5", "1"}}},
    };
    for (const auto& c : cases) {
        const QString path = write("in.csv", c.csv);
        EXPECT_EQ(cells(run::read_input_table({path})), c.expected) << c.name;
    }
}

// Columns are matched by name across files. PM10 takes rows from both files (1, 2, 3). NO2 is only
// in the second file, so it gets nan for the first file's two rows, and it goes after PM10
// although the second file lists it first.
TEST_F(InputTableTest, JoinsFilesInListOrder) {
    const QString first = write("a.csv", "Date,PM10\n2024-01-01,1\n2024-01-02,2\n");
    const QString second = write("b.csv", "Date,NO2,PM10\n2024-01-03,9,3\n");
    const run::InputTable t = run::read_input_table({first, second});
    EXPECT_EQ(cells(t), (Cells{{"Date", "2024-01-01", "2024-01-02", "2024-01-03"},
                               {"PM$\\mathregular{_{10}}$", "1", "2", "3"},
                               {"NO$\\mathregular{_{2}}$", "nan", "nan", "9"}}));
}

// Each malformed input throws table::ParseError, whether it is read alone or after a good file.
// The 'not text' bytes are built with an explicit length of 13 so the NUL bytes stay in the array.
TEST_F(InputTableTest, EveryReadingFaultIsOneError) {
    const struct {
        const char* name;
        QByteArray csv;
    } cases[] = {
        {"empty", ""},
        {"blank lines only", "\n\r\n"},
        {"not text", QByteArray("Date,a\n\x00\x01\x02,1\n", 13)},
        {"more fields than the header", "Date,a\nx,1,2\n"},
        {"unterminated quote", "Date,a\n\"x,1\n"},
    };
    for (const auto& c : cases) {
        const QString bad = write("bad.csv", c.csv);
        EXPECT_THROW(run::read_input_table({bad}), table::ParseError) << c.name;
        // One bad file spoils the whole list.
        const QString good = write("good.csv", "Date,a\nx,1\n");
        EXPECT_THROW(run::read_input_table({good, bad}), table::ParseError) << c.name;
    }
    // Adding '.missing' to a written file's path gives a path that names nothing; the failed open
    // also surfaces as table::ParseError.
    EXPECT_THROW(run::read_input_table({write("dir.csv", "x") + ".missing"}), table::ParseError);
}

// Values that are not numbers are left out, and standard error says so once a column.
TEST_F(InputTableTest, ValuesThatAreNotNumbersAreNotedWithTheFirstAndItsLine) {
    class Notes : public run::MessageSink {
    public:
        void update_message(const QString&) override {}
        void note(const QString& line) override { lines << line; }
        QStringList lines;
    };
    const QString utf16Text = QString::fromUtf8("Date,a\r\n2024-01-01,1\r\n2024-01-02,\u00b5g\r\n");
    // A UTF-16 byte order mark, followed by the string's code units copied as they lie in memory.
    const QByteArray utf16 =
        QByteArray("\xff\xfe", 2) +
        QByteArray(reinterpret_cast<const char*>(utf16Text.utf16()), 2 * utf16Text.size());
    const struct {
        const char* name;
        QByteArray before, csv;  // `before` only when two files are read
        QStringList notes;       // "@" stands for the path of the file read last
    } cases[] = {
        {"words, a blank line and a quoted line break before them",
         "",
         "Date,a,b\n2024-01-01,1,x\n\n2024-01-02,abc,2\n2024-01-03,\"multi\nline\",3\n"
         "2024-01-04,zz,4\n",
         {"Column 'a': 3 values are not numbers and are left out, the first 'abc' on line 4",
          "Column 'b': 1 value is not a number and is left out: 'x' on line 2"}},
        {"a thousands separator among decimal commas",
         "",
         "Date;a\n2024-01-01;1,5\n2024-01-02;1.234,5\n",
         {"Column 'a': 1 value is not a number and is left out: '1.234,5' on line 3"}},
        {"missing markers are no such values", "", "Date,a\nx,n/a\ny,-\nz,\n", {}},
        {"UTF-16",
         "",
         utf16,
         {"Column 'a': 1 value is not a number and is left out: '\u00b5g' on line 3"}},
        {"the second of two files",
         "Date,a\n2024-01-01,1\n2024-01-02,2\n",
         "Date,a\n2024-01-03,3\n2024-01-04,high\n",
         {"Column 'a': 1 value is not a number and is left out: 'high' on line 3 of @"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList paths;
        if (!c.before.isEmpty()) paths << write("first.csv", c.before);
        paths << write("in.csv", c.csv);
        Notes sink;
        run::read_input_table(paths, table::ReadOptions{}, &sink);
        QStringList expected = c.notes;
        expected.replaceInStrings("@", paths.back());
        EXPECT_EQ(sink.lines, expected);
    }
}

}  // namespace
