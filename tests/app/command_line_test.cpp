// The command line end to end: the real program, started without any display, on small CSVs.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "../run/qt_print.h"

namespace {

// `code` stays -1 when the run timed out or did not exit normally.
struct Result {
    int code = -1;
    QStringList errLines;  // standard error, one entry a line
    QByteArray out;        // standard output
};

// Runs korvane in `folder` with no display of any kind in its environment. A `maxFileKb` above 0
// makes every file it writes fail past that size, as a full disk would ("File too large").
Result korvane(const QStringList& args, const QString& folder, int maxFileKb = 0) {
    // Removes every variable a display platform could be found through, so the program has to run
    // without one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        env.remove(name);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    // `trap '' XFSZ` makes writes past the limit fail with "File too large" instead of killing the
    // process; with `sh -c`, the argument after the script becomes $0, so `exec "$0" "$@"` runs
    // the program with the test's arguments.
    if (maxFileKb > 0)
        p.start(QStringLiteral("/bin/sh"),
                QStringList{"-c",
                            QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"")
                                .arg(maxFileKb * 2),  // in blocks of 512 bytes
                            QStringLiteral(KORVANE_EXE)} +
                    args);
    else
        p.start(QStringLiteral(KORVANE_EXE), args);
    // After two minutes the run counts as hung and gives a default Result: code -1, no lines, no
    // output.
    if (!p.waitForFinished(120000)) return {};
    Result r;
    // The exit code means something only after a normal exit, so a crash is reported as -1.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Empty entries are dropped, so the final newline adds no empty last line and last() is the
    // last message.
    r.errLines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.out = p.readAllStandardOutput();
    return r;
}

// Runs korvane in `folder` with a pseudo-terminal as its standard output and error, as from
// an interactive shell; gives everything it wrote there (the terminal turns "\n" into "\r\n").
QByteArray korvaneOnTerminal(const QStringList& args, const QString& folder) {
    // Builds argv and envp as C arrays for execve; the strings live in `words` and `vars` until
    // the fork, so the pointers stay valid.
    std::vector<std::string> words{KORVANE_EXE};
    for (const QString& a : args) words.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> vars;
    // Unlike korvane(), XDG_RUNTIME_DIR is kept here; only the three display variables are
    // removed.
    for (char** e = environ; *e; ++e) {
        const std::string var(*e);
        if (var.rfind("DISPLAY=", 0) != 0 && var.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            var.rfind("QT_QPA_PLATFORM=", 0) != 0)
            vars.push_back(var);
    }
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    const std::string dir = folder.toStdString();

    int terminal = -1;
    // forkpty gives the parent the master end in `terminal` and makes the slave the child's
    // standard input, output and error.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) return {};
    if (child == 0) {
        // In the child, only chdir and execve run; if either fails, _exit(127) leaves at once,
        // without the test framework's handlers.
        if (chdir(dir.c_str()) == 0) execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    QByteArray out;
    char buffer[4096];
    // Reads until the master end reports end or an error; a signal interrupting read is retried.
    for (;;) {
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<int>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EIO once the program has closed its end
        }
    }
    close(terminal);
    int status = 0;
    // Reaps the child so that it does not stay a zombie; its exit status is not checked.
    waitpid(child, &status, 0);
    return out;
}

// At most `n` bytes; a file that cannot be opened gives an empty array, which compares unequal to
// any expected content.
QByteArray head(const QString& path, int n) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// Every entry of `folder` with its permissions and content (a folder: none), to show that
// nothing was touched.
std::map<QString, QByteArray> snapshot(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                            QDir::NoDotAndDotDot | QDir::System)) {
        QByteArray& entry = files[info.fileName()];
        // The permissions in hex come first, so a chmod shows as a change even when the bytes stay
        // the same.
        entry = QByteArray::number(static_cast<int>(info.permissions()), 16) + ':';
        // Reads up to 16 MiB (1 << 24) of each file, more than any file these tests write.
        if (info.isFile()) entry += head(info.filePath(), 1 << 24);
    }
    return files;
}

// Every entry of `folder` but the inputs.
QStringList written(const QString& folder) {
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::NoDotAndDotDot | QDir::System))
        if (!name.endsWith(QLatin1String(".csv"))) names << name;
    return names;
}

class CommandLine : public ::testing::Test {
protected:
    // aq.csv has a missing NO2 in its second data row; broken.csv opens a quote that is never
    // closed.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        dir = m_dir.path();
        write("aq.csv",
              "Date,PM10 (ug/m3),NO2\n"
              "2024-01-01 00:00,10,20\n"
              "2024-01-01 01:00,14,\n"
              "2024-01-01 02:00,12,22\n"
              "2024-01-01 03:00,9,25\n");
        write("broken.csv", "Date,PM10\n\"2024-01-01 00:00,10\n");
    }
    // A failed open ends only this helper; the test is marked failed and goes on.
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(dir + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QString dir;

private:
    // The temporary folder and everything in it are removed when the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(CommandLine, EveryFormatIsWrittenWithItsDensityAndTheSameCrop) {
    const struct {
        const char* name;
        QByteArray magic;
    } cases[] = {
        {"chart.jpg", QByteArray("\xff\xd8\xff", 3)},
        {"chart.JPEG", QByteArray("\xff\xd8\xff", 3)},
        {"chart.png", QByteArray("\x89PNG\r\n\x1a\n", 8)},
        {"chart.svg", QByteArray("<?xml")},
        {"chart.pdf", QByteArray("%PDF-")},
    };
    // Taken from the first raster case, chart.jpg; every later format is compared with its pixel
    // size.
    QSize jpegSize;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir + "/" + c.name;
        const Result r = korvane({"aq.csv", "--title", "PM10 at $x$", "--kind", "line", "--size",
                                  "4,3", "--dpi", "150", "-o", c.name},
                                 dir);
        ASSERT_EQ(r.code, 0) << r.errLines.join('\n').toStdString();
        // The first message and the last two frame every successful run.
        EXPECT_EQ(r.errLines.value(0), "Processing Started");
        EXPECT_TRUE(
            r.errLines.value(r.errLines.size() - 2).startsWith("Successfully Completed:  "));
        EXPECT_EQ(r.errLines.value(r.errLines.size() - 1), "Written: " + out);
        EXPECT_TRUE(r.out.isEmpty());                  // no bell from the command line
        // Only the chart itself may be left in the folder; removing it at the end of each case
        // keeps this check exact for the next.
        EXPECT_EQ(written(dir), QStringList{c.name});  // no temporary left behind
        EXPECT_EQ(head(out, c.magic.size()), c.magic);

        const QByteArray bytes = head(out, 1 << 20);
        // Only the JPEG and PNG cases start with these bytes; they are read back as images.
        if (c.magic.startsWith("\xff") || c.magic.startsWith("\x89")) {
            const QImage image(out);
            ASSERT_FALSE(image.isNull());
            // Dots per metre times 0.0254 gives dots per inch; 150 dpi is stored as about 5906
            // dots per metre.
            EXPECT_EQ(qRound(image.dotsPerMeterX() * 0.0254), 150);
            EXPECT_EQ(qRound(image.dotsPerMeterY() * 0.0254), 150);
            if (jpegSize.isEmpty()) jpegSize = image.size();
            EXPECT_EQ(image.size(), jpegSize);  // PNG: the JPEG's pixels
        } else if (c.magic == "<?xml") {
            // The JPEG's pixels as the view box, at 150 dpi in millimetres.
            const QString viewBox = QStringLiteral("viewBox=\"0 0 %1 %2\"")
                                        .arg(jpegSize.width())
                                        .arg(jpegSize.height());
            // The first 300 bytes are printed on failure, enough to show the root element.
            EXPECT_TRUE(bytes.contains(viewBox.toUtf8())) << bytes.left(300).toStdString();
            EXPECT_TRUE(bytes.contains("<text")) << "text stays text";
        } else {
            // The page is the JPEG's size in points, within the half point a page is rounded to.
            const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
            const QRegularExpressionMatch m =
                box.match(QString::fromLatin1(bytes.constData(), bytes.size()));
            ASSERT_TRUE(m.hasMatch());
            // Pixels at 150 dpi times 72 give points: a width of 600 pixels would be 288 points;
            // 0.51 allows the half-point rounding.
            EXPECT_NEAR(m.captured(1).toDouble(), jpegSize.width() * 72.0 / 150, 0.51);
            EXPECT_NEAR(m.captured(2).toDouble(), jpegSize.height() * 72.0 / 150, 0.51);
        }
        QFile::remove(out);
    }
}

// Each case gives its exit code (2 for bad arguments, 1 for files that cannot be read or written),
// the start of the last message, and whether reading had begun.
TEST_F(CommandLine, FailuresExitNonZeroWithTheWindowsTextAndWriteNothing) {
    const struct {
        const char* what;
        QStringList args;
        int code;
        const char* text;  // the first words of the last line
        bool read;         // whether the input was read before the failure
    } cases[] = {
        {"bad y-min",
         {"aq.csv", "--ymin", "1,5", "-o", "x.png"},
         2,
         "Error!! Y-min is not a numerical value: ",
         false},
        {"y-min not a finite number",
         {"aq.csv", "--ymin", "nan", "-o", "x.png"},
         2,
         "Error!! Y-min is not a numerical value: ",
         false},
        {"bad y-max",
         {"aq.csv", "--ymin", "1", "--ymax", "abc", "-o", "x.png"},
         2,
         "Error!! Y-max is not a numerical value: ",
         false},
        {"missing file", {"gone.csv", "-o", "x.png"}, 1, "Error!! File Not Found: ", false},
        {"broken CSV", {"broken.csv", "-o", "x.svg"}, 1, "Error!! Invalid input file: ", true},
        {"unknown extension",
         {"aq.csv", "-o", "chart.txt"},
         2,
         "Error!! Unknown output format: ",
         false},
        {"no folder",
         {"aq.csv", "-o", "no/x.png"},
         1,
         "Error!! Could not write the output file: ",
         false},
        {"quiet keeps the error",
         {"gone.csv", "-q", "-o", "x.pdf"},
         1,
         "Error!! File Not Found: ",
         false},
        {"dpi out of range",
         {"aq.csv", "--dpi", "99", "-o", "x.png"},
         2,
         "Error!! Resolution is not a whole number of dots per inch: ",
         false},
        {"size out of range",
         {"aq.csv", "--size", "21,5", "-o", "x.png"},
         2,
         "Error!! Figure size is not a whole number of inches from 1 to 20: ",
         false},
        {"unknown kind",
         {"aq.csv", "--kind", "pie", "-o", "x.png"},
         2,
         "Error!! Unknown plot type: ",
         false},
        {"unknown option", {"aq.csv", "--colour", "red"}, 2, "Error!! Unknown option", false},
        {"two inputs", {"aq.csv", "broken.csv"}, 2, "Error!! Give one input file", false},
        {"the window with chart options",
         {"--window", "aq.csv", "--kind", "bar"},
         2,
         "Error!! --window takes one input file at most",
         false},
        {"wind-rose option for a line",
         {"aq.csv", "--sectors", "8", "-o", "x.png"},
         2,
         "Error!! Wind-rose options need --kind WindRose",
         false},
        {"unknown colour map",
         {"aq.csv", "-k", "windrose", "--colormap", "rainbow", "-o", "x.png"},
         2,
         "Error!! Unknown colour map: 'rainbow' is not one of jet, viridis, magma,",
         false},
        {"unknown column by name",
         {"aq.csv", "--columns", "NO2,PM25", "-o", "x.png"},
         2,
         "Error!! Unknown column: 'PM25' names no column; the columns are 0 'Date', 1 'PM10 "
         "(ug/m3)', 2 'NO2'",
         false},
        {"unknown column by number",
         {"aq.csv", "-k", "scatter", "-c", "1,3", "-o", "x.png"},
         2,
         "Error!! Unknown column: '3' names no column",
         false},
        {"column 0",
         {"aq.csv", "-k", "box", "--columns", "date", "-o", "x.png"},
         2,
         "Error!! Unknown column: 'date' is column 0, which holds the dates or categories",
         false},
        {"a column twice",
         {"aq.csv", "--columns", "NO2,2", "-o", "x.png"},
         2,
         "Error!! Unknown column: '2' chooses 'NO2' a second time",
         false},
        {"three columns for a rose",
         {"aq.csv", "-k", "windrose", "--columns", "1,2,1", "-o", "x.png"},
         2,
         "Error!! WindRose needs a direction column and a value column: 3 columns chosen, not two",
         false},
        {"an empty column name",
         {"aq.csv", "--columns", "NO2,", "-o", "x.png"},
         2,
         "Error!! Columns are names or numbers separated by commas: 'NO2,'",
         false},
        {"table values without a table",
         {"aq.csv", "-k", "windrose", "--table-values", "counts", "-o", "x.png"},
         2,
         "Error!! --table-values needs --table",
         false},
        {"unknown style",
         {"aq.csv", "-k", "windrose", "--style", "fancy", "-o", "x.png"},
         2,
         "Error!! The style is default or report: 'fancy'",
         false},
        {"unknown period",
         {"aq.csv", "-k", "windrose", "--by", "decade", "-o", "x.png"},
         2,
         "Error!! Roses are by season, month, year, weekday or hour: 'decade'",
         false},
        {"roses by period and one table",
         {"aq.csv", "-k", "windrose", "--by", "month", "--table", "t.csv", "-o", "x.png"},
         2,
         "Error!! --table writes the table of one rose",
         false},
        {"roses by period without date-times",
         {"sites.csv", "-k", "windrose", "--by", "month", "-o", "x.png"},
         1,
         "Error!! First column is not a date-time: --by month needs date-times in column 0",
         true},
        {"table not a CSV",
         {"aq.csv", "-k", "windrose", "--table", "t.txt", "-o", "x.png"},
         2,
         "Error!! Unknown output format: ",
         false},
        // Inputs that are not files could be read without end, or block.
        {"a device",
         {"/dev/zero", "-k", "bar", "-o", "z.png"},
         1,
         "Error!! Invalid input file: '/dev/zero' is a device",
         false},
        {"a pipe",
         {"pipe.csv", "-o", "z.png"},
         1,
         "Error!! Invalid input file: 'pipe.csv' is a pipe",
         false},
        {"a folder",
         {"folder.csv", "-o", "z.png"},
         1,
         "Error!! Invalid input file: 'folder.csv' is a folder",
         false},
    };
    // The pipe, the folder and sites.csv serve the cases that name them; sites.csv has no
    // date-times in column 0.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/pipe.csv").constData(), 0644), 0);
    ASSERT_TRUE(QDir(dir).mkdir("folder.csv"));
    write("sites.csv", "Site,WD,WS\nA,10,2\nB,200,3\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = korvane(c.args, dir);
        EXPECT_EQ(r.code, c.code);
        ASSERT_FALSE(r.errLines.isEmpty());
        // Only the start is compared, since most messages go on with the value or path.
        EXPECT_TRUE(r.errLines.last().startsWith(c.text)) << r.errLines.last().toStdString();
        // The reading message marks whether the failure came after the input was opened.
        EXPECT_EQ(r.errLines.contains("Reading the input file"), c.read);
        // With -q, the error is the one line left.
        if (c.args.contains("-q")) {
            EXPECT_EQ(r.errLines.size(), 1);
        }
        // No case may leave an output behind, not even a partial one.
        EXPECT_EQ(written(dir), QStringList{});
    }
}

// Columns chosen by name (in any case) and number draw what a file of just those columns, in
// that order, draws; a value missing in a column not chosen leaves its row in.
TEST_F(CommandLine, ChosenColumnsDrawAsAFileOfThoseColumns) {
    // picked.csv holds all.csv's O3 and PM10 columns in that order; the NO2 value missing at 01:00
    // must not drop that row from the chosen chart.
    write("all.csv",
          "Date,PM10 (ug/m3),NO2,O3\n"
          "2024-01-01 00:00,10,20,31\n2024-01-01 01:00,14,,47\n2024-01-01 02:00,12,22,75\n"
          "2024-01-01 03:00,9,25,12\n2024-01-01 04:00,17,19,58\n");
    write("picked.csv",
          "Date,O3,PM10 (ug/m3)\n"
          "2024-01-01 00:00,31,10\n2024-01-01 01:00,47,14\n2024-01-01 02:00,75,12\n"
          "2024-01-01 03:00,12,9\n2024-01-01 04:00,58,17\n");
    for (const char* kind : {"Line", "Point", "Bar", "Box", "Scatter", "Histogram", "WindRose"}) {
        SCOPED_TRACE(kind);
        const QStringList common{"-k", kind, "--ylabel", "PM10 (ug/m3)", "--title", kind};
        const Result chosen =
            korvane(QStringList{"all.csv", "--columns", "o3,1", "-o", "chosen.png"} + common, dir);
        const Result file = korvane(QStringList{"picked.csv", "-o", "file.png"} + common, dir);
        ASSERT_EQ(chosen.code, 0) << chosen.errLines.join('\n').toStdString();
        ASSERT_EQ(file.code, 0) << file.errLines.join('\n').toStdString();
        // The images are compared byte for byte, so even an unchanged chart drawn from other rows
        // would fail.
        EXPECT_EQ(head(dir + "/chosen.png", 1 << 24), head(dir + "/file.png", 1 << 24));
        QFile::remove(dir + "/chosen.png");
        QFile::remove(dir + "/file.png");
    }
}

// Names, cells and paths are the user's: every line that shows them stays one line, its
// control characters written out, so that none retitles, clears or colours the terminal.
TEST_F(CommandLine, EchoedNamesCellsAndPathsCannotDriveTheTerminal) {
    // The header name and one cell hold escape sequences; the cell is also not a number, so it is
    // echoed in a note.
    write("esc.csv",
          "Date,\x1b]0;owned\x07PM10\n2024-01-01 00:00,\x1b[2J\n2024-01-01 01:00,3\n"
          "2024-01-01 02:00,4\n");
    // Any character below 0x20 on a line, newline and escape included, fails the check.
    const auto oneLineEach = [](const Result& r) {
        for (const QString& line : r.errLines)
            for (const QChar c : line) EXPECT_GE(c.unicode(), 0x20) << qPrintable(line);
    };
    // The output name holds a newline, so the path echoed in the last message must be written out
    // too.
    const Result drawn = korvane({"esc.csv", "-o", "a\nb.png"}, dir);
    ASSERT_EQ(drawn.code, 0) << drawn.errLines.join('\n').toStdString();
    oneLineEach(drawn);
    EXPECT_TRUE(drawn.errLines.contains(
        "Column '\\x1B]0;owned\\x07PM10': 1 value is not a number and is left out: "
        "'\\x1B[2J' on line 2"))
        << drawn.errLines.join('\n').toStdString();
    // The message shows the newline as \x0A, while the file on disk keeps the real newline in its
    // name.
    EXPECT_EQ(drawn.errLines.last(), "Written: " + dir + "/a\\x0Ab.png");
    EXPECT_TRUE(QFile::exists(dir + "/a\nb.png"));

    // An unknown column echoes both the user's argument and every column name; both must come out
    // written out.
    const Result unknown = korvane({"esc.csv", "--columns", "\x1b[31mred", "-o", "c.png"}, dir);
    EXPECT_EQ(unknown.code, 2);
    oneLineEach(unknown);
    EXPECT_TRUE(unknown.errLines.last().endsWith(
        "'\\x1B[31mred' names no column; the columns are 0 'Date', 1 '\\x1B]0;owned\\x07PM10'"))
        << unknown.errLines.join('\n').toStdString();
}

// A logger still writing its file leaves a last line cut short: every kind draws the rows
// before it and says which line it left out.
TEST_F(CommandLine, ALastLineCutShortIsLeftOutWithANoteByEveryKind) {
    write("cut.csv",
          "Date,WD,WS\n2024-01-01 00:00,10,2\n2024-01-01 01:00,200,3\n2024-01-01 02:00,30,4\n"
          "2024-01-01 03:0");
    for (const char* kind : {"Line", "Point", "Bar", "Box", "Scatter", "Histogram", "WindRose"}) {
        SCOPED_TRACE(kind);
        const Result r = korvane({"cut.csv", "-k", kind, "-o", "cut.png"}, dir);
        EXPECT_EQ(r.code, 0) << r.errLines.join('\n').toStdString();
        EXPECT_TRUE(
            r.errLines.contains("Line 5 left out: the last line is cut short, with fewer "
                                "fields than the header and no line end"))
            << r.errLines.join('\n').toStdString();
    }
}

TEST_F(CommandLine, WithoutAFileNameTheWindowsNameRuleApplies) {
    // The default name is the run's date and time, with a three-letter month, then the input's
    // name without .csv and the .jpg extension.
    const QRegularExpression name(
        QStringLiteral("^[A-Z][a-z]{2}-\\d\\d-\\d{4}_\\d\\d-\\d\\d-\\d\\d_aq\\.jpg$"));
    ASSERT_TRUE(QDir(dir).mkdir("charts"));
    // Beside the input, and in a chosen folder; --quiet prints nothing on success.
    const Result beside = korvane({"aq.csv", "-k", "Bar", "-q"}, dir);
    EXPECT_EQ(beside.code, 0);
    EXPECT_EQ(beside.errLines, QStringList{});
    // Run from "/" with absolute paths; an output that is a folder gets the default name inside
    // it.
    const Result inFolder = korvane({dir + "/aq.csv", "-k", "BOX", "-o", dir + "/charts"}, "/");
    EXPECT_EQ(inFolder.code, 0);

    const QStringList files = written(dir);
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    EXPECT_TRUE(files.contains("charts"));
    // Of the two entries, the one that is not the folder is the chart written beside the input.
    const QString besideName = files.value(files.indexOf("charts") == 0 ? 1 : 0);
    EXPECT_TRUE(name.match(besideName).hasMatch()) << besideName.toStdString();
    const QStringList charted = QDir(dir + "/charts").entryList(QDir::Files);
    ASSERT_EQ(charted.size(), 1);
    EXPECT_TRUE(name.match(charted.front()).hasMatch()) << charted.front().toStdString();
    EXPECT_EQ(inFolder.errLines.last(), "Written: " + dir + "/charts/" + charted.front());
}

TEST_F(CommandLine, WindRoseTableHoldsTheHandCountedSamples) {
    // Ten samples in four sectors; 0.3 and 0.5 are calm (at or below 0.5), so each sample is 10 %
    // of all. 45 degrees opens the east sector, 2 and 4 open their value classes. The columns are
    // chosen by name and number, in another order than the file's.
    write("wind.csv",
          "Date,WS (m/s),NO2,WD\n"
          "2024-01-01 00:00,1,,0\n2024-01-01 01:00,3,,10\n2024-01-01 02:00,5,,350\n"
          "2024-01-01 03:00,1.5,,90\n2024-01-01 04:00,2,,100\n2024-01-01 05:00,0.3,,180\n"
          "2024-01-01 06:00,4,,200\n2024-01-01 07:00,0.5,,270\n2024-01-01 08:00,2.5,,260\n"
          "2024-01-01 09:00,1,,45\n");
    // N holds 0, 10, 350 at speeds 1, 3, 5: one per class, mean 3. E holds 45, 90, 100 at 1, 1.5,
    // 2: two below 2, one in [2 : 4), mean 1.5. The total mean is 20.8 / 10 = 2.08, calm (0.3,
    // 0.5) 0.40. Blowing to adds 180 degrees, so N's three move to S and S's 4 moves to N.
    const struct {
        const char* what;
        QStringList extra;
        QByteArray table;
    } cases[] = {
        {"percent",
         {},
         "Direction,[0.0 : 2.0) m/s,[2.0 : 4.0) m/s,[4.0 : inf) m/s,Total,Count,Mean,Max\n"
         "N,10.00,10.00,10.00,30.00,3,3.00,5\n"
         "E,20.00,10.00,0.00,30.00,3,1.50,2\n"
         "S,0.00,0.00,10.00,10.00,1,4.00,4\n"
         "W,0.00,10.00,0.00,10.00,1,2.50,2.5\n"
         "Calm,,,,20.00,2,0.40,0.5\n"
         "Total,30.00,30.00,20.00,100.00,10,2.08,5\n"},
        {"counts, blowing to",
         {"--blowto", "--table-values", "counts"},
         "Direction (to),[0.0 : 2.0) m/s,[2.0 : 4.0) m/s,[4.0 : inf) m/s,Total,Count,Mean,Max\n"
         "N,0,0,1,1,1,4.00,4\n"
         "E,0,1,0,1,1,2.50,2.5\n"
         "S,1,1,1,3,3,3.00,5\n"
         "W,2,1,0,3,3,1.50,2\n"
         "Calm,,,,2,2,0.40,0.5\n"
         "Total,3,3,2,10,10,2.08,5\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // "3" chooses WD by number and "ws (M/S)" chooses the speed by a name in other case;
        // together they give the direction and value columns the rose needs.
        const Result r =
            korvane(QStringList{"wind.csv", "--kind", "WindRose", "--columns", "3,ws (M/S)",
                                "--sectors", "4", "--bins", "0,2,4", "--calm", "0.5", "--table",
                                "freq.csv", "-o", "rose.png"} +
                        c.extra,
                    dir);
        ASSERT_EQ(r.code, 0) << r.errLines.join('\n').toStdString();
        // The image is written before the table; both are the last two messages.
        EXPECT_EQ(r.errLines.mid(r.errLines.size() - 2),
                  (QStringList{"Written: " + dir + "/rose.png", "Written: " + dir + "/freq.csv"}));
        EXPECT_EQ(head(dir + "/freq.csv", 4096), c.table);
        EXPECT_EQ(head(dir + "/rose.png", 4), QByteArray("\x89PNG"));
        // freq.csv is hidden by written(), so this also shows that no temporary remains beside the
        // image.
        EXPECT_EQ(written(dir), QStringList{"rose.png"});  // and no temporary
        QFile::remove(dir + "/freq.csv");
        QFile::remove(dir + "/rose.png");
    }
}

// The report style and the roses by period from the shell: a quarter of hourly wind in one
// image per form.
TEST_F(CommandLine, ReportRoseAndRosesByMonth) {
    // 90 days from January 1 at hours 0, 6, 12 and 18 give 360 rows across three months;
    // directions run over 0..359 and speeds 0..8, so some are calm.
    QByteArray csv = "Date,WD,WS\n";
    for (int day = 0; day < 90; ++day)
        for (int hour = 0; hour < 24; hour += 6)
            csv += QDateTime(QDate(2024, 1, 1).addDays(day), QTime(hour, 0), Qt::UTC)
                       .toString("yyyy-MM-dd HH:mm")
                       .toLatin1() +
                   ',' + QByteArray::number((day * 41 + hour * 13) % 360) + ',' +
                   QByteArray::number((day + hour) % 9) + '\n';
    write("wind.csv", csv);
    // Names of styles and periods are given in varied case; the last form joins both with eight
    // sectors.
    for (const QStringList& extra :
         {QStringList{"--style", "report", "--calm", "0.5"}, QStringList{"--by", "month"},
          QStringList{"--by", "Month", "--style", "REPORT", "--sectors", "8"}}) {
        SCOPED_TRACE(extra.join(' ').toStdString());
        const Result r =
            korvane(QStringList{"wind.csv", "-k", "windrose", "-o", "rose.png"} + extra, dir);
        ASSERT_EQ(r.code, 0) << r.errLines.join('\n').toStdString();
        EXPECT_FALSE(QImage(dir + "/rose.png").isNull());
        QFile::remove(dir + "/rose.png");
    }
}

// No output path, however it is written, loses an input or an earlier output: each case fails
// with its message and leaves every file as it was, or replaces just what it names.
TEST_F(CommandLine, OutputsNeverDestroyAnInputOrAnEarlierFile) {
    write("wind.csv",
          "Date,WD,WS\n2024-01-01 00:00,0,1\n2024-01-01 01:00,90,3\n2024-01-01 02:00,200,5\n");
    // data.png holds CSV text, so it is an input whose name looks like an image output.
    write("data.png", head(dir + "/wind.csv", 4096));  // a CSV under an image's name
    // Each possible output exists already with its own content, so any overwrite shows in the
    // snapshot.
    for (const char* name : {"w.png", "w.jpg", "w.svg", "w.pdf", "t.csv", "ro.csv"})
        write(name, QByteArray("earlier ") + name);
    // The link target is relative, so link.csv resolves to wind.csv in the same folder.
    ASSERT_TRUE(QFile::link("wind.csv", dir + "/link.csv"));
    ASSERT_EQ(::link(QFile::encodeName(dir + "/wind.csv").constData(),
                     QFile::encodeName(dir + "/hard.csv").constData()),
              0);
    // w-png.csv is a second name of w.png, so an image and a table given these two names are one
    // file.
    ASSERT_EQ(::link(QFile::encodeName(dir + "/w.png").constData(),
                     QFile::encodeName(dir + "/w-png.csv").constData()),
              0);
    ASSERT_TRUE(QDir(dir).mkdir("folder.csv"));
    // ro.csv is made read-only so that replacing it must be refused, except when running as root.
    ASSERT_EQ(::chmod(QFile::encodeName(dir + "/ro.csv").constData(), 0444), 0);
    // Root may replace a read-only file, and then keeps it read-only.
    const bool root = ::geteuid() == 0;

    // The rose arguments every case starts from; each case adds its table and image names.
    const QStringList rose{"wind.csv", "-k", "windrose"};
    const QString notWritten = "Error!! Could not write the output file: Cannot write ";
    struct Case {
        const char* what;
        QStringList args;
        int maxFileKb;
        int code;
        QString text;  // the start of the last line
        bool read;
        QStringList changed;  // the files that may change
    };
    std::vector<Case> cases{
        {"table is the input",
         rose + QStringList{"--table", "wind.csv", "-o", "w.png"},
         0,
         2,
         "Error!! An output would overwrite an input file: the table 'wind.csv' is the input "
         "'wind.csv'",
         false,
         {}},
        {"table is the input as ./",
         rose + QStringList{"--table", "./wind.csv", "-o", "w.png"},
         0,
         2,
         "Error!! An output would overwrite an input file: the table './wind.csv' is the input",
         false,
         {}},
        {"table is a link to the input",
         rose + QStringList{"--table", "link.csv", "-o", "w.png"},
         0,
         2,
         "Error!! An output would overwrite an input file: the table 'link.csv' is the input",
         false,
         {}},
        {"table is a hard link of the input",
         rose + QStringList{"--table", "hard.csv", "-o", "w.png"},
         0,
         2,
         "Error!! An output would overwrite an input file: the table 'hard.csv' is the input",
         false,
         {}},
        {"image is the input",
         {"data.png", "-k", "windrose", "-o", "./data.png"},
         0,
         2,
         "Error!! An output would overwrite an input file: the image './data.png' is the input "
         "'data.png'",
         false,
         {}},
        {"image and table are one file",
         rose + QStringList{"--table", "w-png.csv", "-o", "w.png"},
         0,
         2,
         "Error!! The image and the table would be one file: the image 'w.png' and the table "
         "'w-png.csv'",
         false,
         {}},
        {"table is a folder",
         rose + QStringList{"--table", "folder.csv", "-o", "w.png"},
         0,
         1,
         notWritten + "'folder.csv': it is a folder",
         false,
         {}},
        {"read-only table", rose + QStringList{"--table", "ro.csv", "-o", "w.png"}, 0, root ? 0 : 1,
         root ? "Written: " : notWritten + "'ro.csv': the file there may not be replaced", root,
         root ? QStringList{"w.png", "ro.csv"} : QStringList{}},
    };
    // Every writer, its writes failing past 2 KB as on a full disk.
    for (const QString image : {"w.jpg", "w.png", "w.svg", "w.pdf"})
        cases.push_back({"full disk",
                         rose + QStringList{"--table", "t.csv", "-o", image},
                         2,
                         1,
                         notWritten + "'" + image + "': File too large",
                         true,
                         {}});
    // Each case compares the folder before and after; only files listed in `changed` may differ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what + (" " + c.args.last()).toStdString());
        const std::map<QString, QByteArray> before = snapshot(dir);
        const Result r = korvane(c.args, dir, c.maxFileKb);
        EXPECT_EQ(r.code, c.code);
        ASSERT_FALSE(r.errLines.isEmpty());
        EXPECT_TRUE(r.errLines.last().startsWith(c.text)) << r.errLines.last().toStdString();
        EXPECT_EQ(r.errLines.contains("Reading the input file"), c.read);
        std::map<QString, QByteArray> after = snapshot(dir);
        // A listed file must have changed; it is then set back so that the full comparison checks
        // everything else.
        for (const QString& name : c.changed) {
            EXPECT_NE(after[name], before.at(name)) << name.toStdString();
            after[name] = before.at(name);
        }
        // Equal maps mean no entry was added, removed, re-permissioned or rewritten.
        EXPECT_TRUE(after == before);  // no file touched, none left behind
    }
    // As root, the read-only table was replaced: it must still be 0444 and hold the new table.
    if (root) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(dir + "/ro.csv").constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_TRUE(head(dir + "/ro.csv", 10).startsWith("Direction,"));
    }
}

// Runs that land in the same second never share a name: the one taken stays, and the new chart
// is numbered before its extension.
TEST_F(CommandLine, WithoutAFileNameNoFileIsReplaced) {
    // Whatever second the run lands in, its name and the next one are taken.
    const QDateTime now = QDateTime::currentDateTime();
    // Takes the name of every second from two before now to 300 after, with its "-2" form, so the
    // run's second is covered whenever it starts.
    for (int s = -2; s <= 300; ++s) {
        // The C locale gives English month abbreviations whatever the machine's locale.
        const QString name =
            QLocale::c().toString(now.addSecs(s), QStringLiteral("MMM-dd-yyyy_HH-mm-ss")) + "_aq";
        write(name + ".jpg", "earlier");
        write(name + "-2.jpg", "earlier");
    }
    const std::map<QString, QByteArray> before = snapshot(dir);
    const Result r = korvane({"aq.csv", "-k", "bar"}, dir);
    ASSERT_EQ(r.code, 0) << r.errLines.join('\n').toStdString();
    std::map<QString, QByteArray> after = snapshot(dir);
    // Exactly one new entry: the chart, under a name not taken.
    ASSERT_EQ(after.size(), before.size() + 1);
    // The path follows "Written: " in the last message; only its file name is kept.
    const QString taken =
        QFileInfo(r.errLines.last().mid(QStringLiteral("Written: ").size())).fileName();
    EXPECT_TRUE(taken.endsWith("_aq-3.jpg")) << taken.toStdString();
    // The new entry must be a JPEG, not an "earlier" file.
    EXPECT_TRUE(after[taken].contains("JFIF"));
    after.erase(taken);
    EXPECT_TRUE(after == before);
}

TEST_F(CommandLine, HelpAndVersion) {
    // Help and version print to standard output and exit 0.
    const Result help = korvane({"--help"}, dir);
    EXPECT_EQ(help.code, 0);
    for (const char* option :
         {"--kind", "--title", "--xlabel", "--ylabel", "--ymin", "--ymax", "--size", "--dpi",
          "--xgrid", "--ygrid", "--output", "--quiet", "--sectors", "--bins", "--calm", "--blowto",
          "--style", "--by", "--table"})
        EXPECT_TRUE(help.out.contains(option)) << option;
    const Result version = korvane({"--version"}, dir);
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.startsWith("korvane ")) << version.out.toStdString();
}

// A chart that takes a few seconds (3000 dpi) shows a bar under its messages on a terminal, and
// wipes it before the last lines; with --quiet, or with standard error on a pipe, there is none.
TEST_F(CommandLine, ProgressBarOnlyOnATerminalAndNotWhenQuiet) {
    // A large figure at 3000 dpi makes the write take long enough for the bar to show.
    const QStringList slow{"aq.csv", "--kind", "bar", "--size", "14,7", "--dpi", "3000"};

    const QByteArray shown = korvaneOnTerminal(slow + QStringList{"-o", "terminal.jpg"}, dir);
    // The bar is redrawn in place, starting with a carriage return.
    EXPECT_TRUE(shown.contains("\rwriting  [")) << shown.toStdString();
    // The bar is wiped: the last lines are the messages alone.
    const QByteArray tail = shown.mid(shown.lastIndexOf("Successfully Completed"));
    EXPECT_FALSE(tail.contains('[')) << tail.toStdString();
    EXPECT_TRUE(tail.contains("Written: ")) << tail.toStdString();

    const QByteArray quiet =
        korvaneOnTerminal(slow + QStringList{"-o", "quiet.jpg", "--quiet"}, dir);
    // With --quiet, nothing at all reaches the terminal.
    EXPECT_EQ(quiet, QByteArray());

    // With standard error on a pipe, no carriage returns and exactly five message lines.
    const Result piped = korvane(slow + QStringList{"-o", "piped.jpg"}, dir);
    EXPECT_EQ(piped.code, 0);
    for (const QString& line : piped.errLines)
        EXPECT_FALSE(line.contains('\r')) << line.toStdString();
    EXPECT_EQ(piped.errLines.size(), 5) << piped.errLines.join('|').toStdString();
    // All three runs must still have written their charts.
    for (const char* name : {"terminal.jpg", "quiet.jpg", "piped.jpg"})
        EXPECT_TRUE(QFile::exists(dir + "/" + name)) << name;
}

}  // namespace
