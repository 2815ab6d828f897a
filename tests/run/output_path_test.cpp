/*
 * Checks how the run names its output. output_file_path puts a JPEG beside the input, named from
 * the local time and the input's base name. The tests also cover the helpers input_file_name,
 * dt_string and expand_file_pattern.
 */
#include "run/output_path.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Fills only the fields the name uses; std::tm counts years from 1900 and months from 0.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(OutputPath, NameFromInputAndLocalTime) {
    EXPECT_EQ(run::output_file_path("/data/aq.2021.csv", at(2024, 3, 5, 9, 7, 31)),
              "/data/Mar-05-2024_09-07-31_aq.2021.jpg");
    // The '..' is resolved, so the image goes into /my.data. A name made of a leading dot and
    // letters, '.data', is kept whole as the base name.
    EXPECT_EQ(run::output_file_path("/my.data/set/../.data", at(1999, 12, 31, 23, 59, 59)),
              "/my.data/Dec-31-1999_23-59-59_.data.jpg");
    EXPECT_EQ(run::output_file_path("/x.csv", at(2024, 1, 1, 0, 0, 0)),
              "/Jan-01-2024_00-00-00_x.jpg");

    // A relative input path is placed against the current directory.
    const QString relative = run::output_file_path("in.csv", at(2024, 6, 1, 12, 0, 0));
    EXPECT_EQ(relative, QDir::currentPath() + "/Jun-01-2024_12-00-00_in.jpg");
}

TEST(OutputPath, BaseNameRule) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"a/b.csv", "b"}, {"a/b.tar.gz", "b.tar"}, {"a/.data", ".data"},     {"a/..x", "..x"},
        {"a/b.", "b"},    {"a/noext", "noext"},    {"..data.csv", "..data"},
    };
    // Worked: 'b.tar.gz' loses only '.gz', and 'b.' loses its trailing dot. Dots at the start of a
    // name, as in '.data' and '..x', never begin an extension.
    for (const auto& c : cases) EXPECT_EQ(run::input_file_name(c.path), c.name) << c.path;
}

TEST(OutputPath, EnglishMonthAbbreviations) {
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_TRUE(run::dt_string(at(2020, m, 9, 1, 2, 3)).startsWith(months[m - 1]));
}

TEST(OutputPath, PatternExpansion) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path() + "/";
    ASSERT_TRUE(QDir().mkdir(d + "run [1]"));
    for (const char* name : {"br[1].csv", "br1.csv", "back\\slash.csv", "backslash.csv", "b.csv",
                             "a.csv", "Zed.csv", "q?.csv", "qZ.csv", "run [1]/in.csv"}) {
        QFile f(d + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A path that names a file is read as itself, brackets, "?" and backslash included.
    EXPECT_EQ(run::expand_file_pattern(d + "br[1].csv"), QStringList{d + "br[1].csv"});
    EXPECT_EQ(run::expand_file_pattern(d + "q?.csv"), QStringList{d + "q?.csv"});
    EXPECT_EQ(run::expand_file_pattern(d + "back\\slash.csv"), QStringList{d + "back\\slash.csv"});
    EXPECT_EQ(run::expand_file_pattern(d + "run [1]/in.csv"), QStringList{d + "run [1]/in.csv"});
    // Only a path that names nothing is a pattern: brackets are a set, a backslash a letter.
    EXPECT_EQ(run::expand_file_pattern(d + "b[r]1.csv"), QStringList{d + "br1.csv"});
    EXPECT_EQ(run::expand_file_pattern(d + "back\\slas?.csv"), QStringList{d + "back\\slash.csv"});
    EXPECT_EQ(run::expand_file_pattern(d + "?.csv"), (QStringList{d + "a.csv", d + "b.csv"}));
    // Results are sorted by code point, so 'Zed.csv' comes before 'a.csv'. '?' matches exactly one
    // character, so '?.csv' does not match 'Zed.csv'.
    EXPECT_EQ(run::expand_file_pattern(d + "[Za]*.csv"), (QStringList{d + "Zed.csv", d + "a.csv"}));
    EXPECT_EQ(run::expand_file_pattern(d + "q*.csv"), (QStringList{d + "q?.csv", d + "qZ.csv"}));
    // A pattern that matches nothing, and an empty path, each give an empty list rather than the
    // path itself.
    EXPECT_TRUE(run::expand_file_pattern(d + "gone.csv").isEmpty());
    EXPECT_TRUE(run::expand_file_pattern("").isEmpty());
}

}  // namespace
