/*
 * Drives RunController from the button press to the finished file. Each test builds RunServices
 * whose clock, local time, folder opener and bell are recording lambdas, calls btn_run, and waits
 * through wait() or the controller's destructor. It then checks the messages the sink received,
 * the files left in the input's folder, and the shared ChartCanvas. A successful run reports
 * progress, writes one JPEG beside the input, opens that folder and rings the bell once; a failed
 * run ends with one error message, writes nothing and leaves the canvas cleared. Runs execute off
 * the calling thread, one after another.
 */
#include "run/run_controller.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "qt_print.h"

namespace {

using Messages = std::vector<QString>;

// Keeps messages and notes behind a mutex, since the run calls the sink from its own thread while
// the test reads it from the main thread; the getters return copies taken under the lock.
class RecordingSink : public run::MessageSink {
public:
    void update_message(const QString& message) override {
        // The hook runs before the lock is taken, so a hook that blocks the run does not also
        // block messages() on the test thread.
        if (hook) hook(message);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.push_back(message);
    }
    // Recorded, and written to standard error as ever.
    void note(const QString& line) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_notes.push_back(line);
        }
        MessageSink::note(line);
    }
    Messages messages() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }
    Messages notes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notes;
    }
    std::function<void(const QString&)> hook;

private:
    std::mutex m_mutex;
    Messages m_messages;
    Messages m_notes;
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Progress messages in the order a run sends them. The Histogram, Bar, Scatter and WindRose runs
// below skip kProcessing, and a failed run stops after the last message it reached.
const QString kStarted = "Processing Started";
const QString kReading = "Reading the input file";
const QString kProcessing = "Processing the input file";
const QString kPlotting = "Plotting the data";

// A run with a fixed clock (each reading 1.996 s after the one before) and a fixed local time, 5
// March 2024 09:07:31.
class RunTest : public ::testing::Test {
protected:
    // The folder name holds dots and the input name holds two, so the expected image names show
    // which dot ends the base name. The second data row leaves NO2 empty.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        folder = m_dir.path() + "/my.data.dir";
        ASSERT_TRUE(QDir().mkpath(folder));
        writeFile(folder + "/aq.2021.csv",
                  "Date,PM10,NO2\n"
                  "2024-01-01 00:00,10,20\n"
                  "2024-01-01 01:00,11,\n"
                  "2024-01-01 02:00,12,22\n");
    }

    run::RunServices services() {
        run::RunServices s;
        s.sink = &sink;
        s.assets = {true, true, true, true};
        s.canvas = &canvas;
        // Readings are 1.996 s apart, so a run whose start and end are consecutive reads reports
        // '2.0 Sec' after rounding to one decimal.
        s.wall_clock = [this] { return 1000.0 + 1.996 * m_clockReads++; };
        s.local_time = [] {
            std::tm t{};
            // std::tm counts years from 1900 and months from 0, so 124 and 2 mean 2024 and March.
            t.tm_year = 124;
            t.tm_mon = 2;
            t.tm_mday = 5;
            t.tm_hour = 9;
            t.tm_min = 7;
            t.tm_sec = 31;
            return t;
        };
        s.open_folder = [this](const QString& f) {
            opened << f;
            // Records whether the folder was opened on the thread that built the fixture.
            openedOnMainThread = std::this_thread::get_id() == m_mainThread;
        };
        s.ring_bell = [this] { ++bells; };
        return s;
    }

    run::RunRequest request(const QString& kind = "Line") const {
        run::RunRequest r;
        r.File_Path = folder + "/aq.2021.csv";
        r.plot_type = kind;
        // Resolution is passed as text and parsed by the run; 'high' is refused before anything is
        // read.
        r.res_dpi = "50";
        r.X_size = 4;
        r.Y_size = 3;
        return r;
    }

    // Builds one controller per call, and wait() returns once the run has ended. The list returned
    // is the fixture sink's whole record, so it accumulates over several calls.
    Messages runOnce(const run::RunRequest& r, run::AssetFlags assets = {true, true, true, true}) {
        run::RunServices s = services();
        s.assets = assets;
        run::RunController controller(s);
        controller.btn_run(r);
        controller.wait();
        return sink.messages();
    }

    QStringList outputs() const {
        QStringList names;
        // Directories and hidden entries are listed too, so a directory in place of the image, or
        // a hidden file left over, would show up. Inputs ending in .csv are skipped.
        for (const QString& name :
             QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            if (!name.endsWith(".csv")) names << name;
        return names;
    }

    QString folder;
    RecordingSink sink;
    run::ChartCanvas canvas;
    QStringList opened;
    bool openedOnMainThread = false;
    int bells = 0;

private:
    QTemporaryDir m_dir;
    int m_clockReads = 0;
    // Set when the fixture is constructed, on the test's own thread.
    std::thread::id m_mainThread = std::this_thread::get_id();
};

TEST_F(RunTest, GoodRunWritesNamedImageAndFinishes) {
    run::RunRequest r = request();
    r.Plot_title = "PM10 at the station";
    const Messages messages = runOnce(r);

    EXPECT_EQ(messages, (Messages{kStarted, kReading, kProcessing, kPlotting,
                                  "Successfully Completed:  Time Taken = 2.0 Sec"}));
    const QString image = folder + "/Mar-05-2024_09-07-31_aq.2021.jpg";
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << image.toStdString();
    // 0xFF 0xD8 is the JPEG start-of-image marker.
    EXPECT_TRUE(f.read(2) == QByteArray("\xff\xd8", 2));
    EXPECT_EQ(outputs(), QStringList{"Mar-05-2024_09-07-31_aq.2021.jpg"});

    // The opener gets the folder once, with its path cleaned, on the main thread, and the bell
    // rings once.
    EXPECT_EQ(opened, QStringList{QDir::cleanPath(folder)});
    EXPECT_TRUE(openedOnMainThread);
    EXPECT_EQ(bells, 1);

    // The canvas is left empty for the next run, with the size of this one.
    EXPECT_TRUE(canvas.ax->artists().empty());
    EXPECT_TRUE(canvas.ax->title().isEmpty());
    EXPECT_EQ(canvas.ax->currentLegend(), nullptr);
    EXPECT_EQ(canvas.fig->sizeInches(), QSizeF(4, 3));
}

TEST_F(RunTest, FailuresShowOneMessageAndWriteNothing) {
    writeFile(folder + "/empty.csv", "");
    writeFile(folder + "/words.csv", "Date,PM10,NO2\nmonday,1,2\n");
    writeFile(folder + "/header.csv", "Date,PM10,NO2\n");
    writeFile(folder + "/two.csv", "Date,PM10\n2024-01-01 00:00,5\n");
    writeFile(folder + "/blank.csv", "Date,PM10,NO2\n2024-01-01 00:00,,\n");

    // The asset flags are checked in order, and only the first false one is reported: {true, true,
    // false, false} names the third asset, not the fourth. A missing asset fails before
    // 'Processing Started' is sent.
    const run::AssetFlags allAssets{true, true, true, true};
    const struct {
        const char* name;
        run::AssetFlags assets;
        QString file;  // in the folder; "" = no file chosen
        QString kind;
        QString y_min, y_max;
        Messages expected;
        // Defaults to a valid value; only the 'bad resolution' case sets another.
        QString res_dpi = "50";
    } cases[] = {
        {"no img folder",
         {false, false, false, false},
         "aq.2021.csv",
         "Line",
         "",
         "",
         {"Error!! 'img' folder missing"}},
        {"no logo",
         {true, false, true, true},
         "aq.2021.csv",
         "Line",
         "",
         "",
         {"Error!! 'HELMARA_logo_plot.png' file missing in the 'img' folder"}},
        {"no icon",
         {true, true, false, false},
         "aq.2021.csv",
         "Line",
         "",
         "",
         {"Error!! 'M_logo.png' file missing in the 'img' folder"}},
        {"no arrow",
         {true, true, true, false},
         "aq.2021.csv",
         "Line",
         "",
         "",
         {"Error!! 'DropDown_logo.png' file missing in the 'img' folder"}},
        {"no file chosen", allAssets, "", "Line", "", "", {kStarted, "Error!! File Not Found"}},
        {"no match", allAssets, "gone.csv", "Line", "", "", {kStarted, "Error!! File Not Found"}},
        {"bad y-min",
         allAssets,
         "aq.2021.csv",
         "Line",
         "abc",
         "5",
         {kStarted, "Error!! Y-min is not a numerical value"}},
        {"bad y-max",
         allAssets,
         "aq.2021.csv",
         "Line",
         "5",
         "nan",
         {kStarted, "Error!! Y-max is not a numerical value"}},
        {"both bad",
         allAssets,
         "aq.2021.csv",
         "Line",
         "-",
         "1,5",
         {kStarted, "Error!! Y-min is not a numerical value"}},
        // The selectors are checked before the input is read.
        {"unknown kind",
         allAssets,
         "empty.csv",
         "Pie",
         "",
         "",
         {kStarted, "Error!! Unknown plot type"}},
        {"bad resolution",
         allAssets,
         "empty.csv",
         "Line",
         "",
         "",
         {kStarted, "Error!! Resolution is not a whole number of dots per inch"},
         "high"},
        {"empty file",
         allAssets,
         "empty.csv",
         "Line",
         "",
         "",
         {kStarted, kReading, "Error!! Invalid input file"}},
        {"not dates",
         allAssets,
         "words.csv",
         "Point",
         "",
         "",
         {kStarted, kReading, kProcessing, "Error!! First column is not a date-time"}},
        {"header only",
         allAssets,
         "header.csv",
         "Line",
         "",
         "",
         {kStarted, kReading, kProcessing, kPlotting, "Error!! No data to plot"}},
        {"no numbers",
         allAssets,
         "blank.csv",
         "Histogram",
         "",
         "",
         {kStarted, kReading, kPlotting, "Error!! No data to plot"}},
        {"scatter of one column",
         allAssets,
         "two.csv",
         "Scatter",
         "",
         "",
         {kStarted, kReading, kPlotting, "Error!! Scatter needs at least two data columns"}},
        {"wind rose of one column",
         allAssets,
         "two.csv",
         "WindRose",
         "",
         "",
         {kStarted, kReading, "Error!! WindRose needs a direction column and a value column"}},
        {"wind rose with no complete row",
         allAssets,
         "blank.csv",
         "WindRose",
         "",
         "",
         {kStarted, kReading, "Error!! No data to plot"}},
    };
    // The expected messages show the order of the checks. File, y limits, kind and resolution are
    // all checked before reading: the last two use empty.csv, yet no 'Invalid input file' appears.
    // 'both bad' shows that Y-min is checked before Y-max.
    for (const auto& c : cases) {
        RecordingSink caseSink;
        run::RunServices s = services();
        s.sink = &caseSink;
        s.assets = c.assets;
        run::RunRequest r = request(c.kind);
        r.File_Path = c.file.isEmpty() ? QString() : folder + "/" + c.file;
        r.y_min = c.y_min;
        r.y_max = c.y_max;
        r.res_dpi = c.res_dpi;
        // Every case sets a title, so the empty title seen afterwards shows that a failed run
        // clears what it set on the shared canvas.
        r.Plot_title = "left over?";
        {
            run::RunController controller(s);
            controller.btn_run(r);
        }  // the destructor waits for the run
        EXPECT_EQ(caseSink.messages(), c.expected) << c.name;
        EXPECT_TRUE(canvas.ax->artists().empty()) << c.name;
        EXPECT_TRUE(canvas.ax->title().isEmpty()) << c.name;
    }
    EXPECT_EQ(outputs(), QStringList{});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(bells, 0);
}

// The window shows the message; standard error also says what lay behind it.
TEST_F(RunTest, FailureReasonGoesToStandardError) {
    // The third line has one field more than the header. The window gets only the short message,
    // while standard error gets it followed by the path, line, column, field counts and the extra
    // field.
    writeFile(folder + "/broken.csv", "Date,PM10\n2024-01-01 00:00,1\n2024-01-01 01:00,2,3\n");
    run::RunRequest r = request();
    r.File_Path = folder + "/broken.csv";
    ::testing::internal::CaptureStderr();
    const Messages messages = runOnce(r);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages, (Messages{kStarted, kReading, "Error!! Invalid input file"}));
    EXPECT_EQ(err, "Error!! Invalid input file: " + r.File_Path.toStdString() +
                       ": line 3, column 3: 3 fields, the header has 2: '3'\n");
}

// The window's name rule replaces a chart of the same name (from the same second), which keeps
// its permissions; asked to keep it, the run numbers its own.
TEST_F(RunTest, ASecondRunInTheSameSecondReplacesOrNumbers) {
    const QString name = folder + "/Mar-05-2024_09-07-31_aq.2021";
    // An earlier file with the very name this run will choose, readable and writable by its owner
    // and readable by its group.
    writeFile(name + ".jpg", "earlier");
    ASSERT_TRUE(QFile::setPermissions(name + ".jpg",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    runOnce(request("Bar"));
    // The text has been replaced by a readable image. The owner and group rights are kept, and Qt
    // reports the owner's rights as User flags too, since the test's user owns the file.
    EXPECT_EQ(QImage(name + ".jpg").format(), QImage::Format_RGB32);
    EXPECT_EQ(QFile::permissions(name + ".jpg"), QFile::ReadOwner | QFile::ReadUser |
                                                     QFile::WriteOwner | QFile::WriteUser |
                                                     QFile::ReadGroup);

    run::RunRequest keep = request("Bar");
    keep.keep_existing = true;
    // With keep_existing the run numbers its output from -2 upward, one more on each run. QDir
    // lists names sorted, and '-' sorts before '.', so the numbered names come first.
    runOnce(keep);
    runOnce(keep);
    EXPECT_EQ(outputs(), (QStringList{"Mar-05-2024_09-07-31_aq.2021-2.jpg",
                                      "Mar-05-2024_09-07-31_aq.2021-3.jpg",
                                      "Mar-05-2024_09-07-31_aq.2021.jpg"}));
}

TEST_F(RunTest, UnwritableOutputLeavesNothingBehind) {
    // A folder where the image should go cannot be replaced by it.
    const QString target = folder + "/Mar-05-2024_09-07-31_aq.2021.jpg";
    ASSERT_TRUE(QDir().mkdir(target));
    // The run gets as far as plotting and then cannot replace the directory. The directory stays,
    // no other file is left, the canvas is cleared and the bell does not ring.
    const Messages messages = runOnce(request("Bar"));
    EXPECT_EQ(messages,
              (Messages{kStarted, kReading, kPlotting, "Error!! Could not write the output file"}));
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(outputs(), QStringList{"Mar-05-2024_09-07-31_aq.2021.jpg"});
    EXPECT_TRUE(canvas.ax->artists().empty());
    EXPECT_EQ(bells, 0);
}

TEST_F(RunTest, SecondRunWaitsForTheFirst) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    bool held = false;
    // The first run stops at its first message until the second one has been asked for.
    sink.hook = [&](const QString& message) {
        std::unique_lock<std::mutex> lock(m);
        if (message == kStarted && !held) {
            held = true;
            cv.wait(lock, [&] { return release; });
        }
    };
    run::RunController controller(services());
    run::RunRequest first = request("Line");
    run::RunRequest second = request("Bar");
    second.File_Path = folder + "/missing.csv";
    controller.btn_run(first);
    controller.btn_run(second);
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    controller.wait();

    // All of the second run's messages come after the first run's success, so the second run
    // started only once the first had finished. Its missing file leaves just the first run's
    // folder opening and bell.
    EXPECT_EQ(sink.messages(), (Messages{kStarted, kReading, kProcessing, kPlotting,
                                         "Successfully Completed:  Time Taken = 2.0 Sec", kStarted,
                                         "Error!! File Not Found"}));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(bells, 1);
}

}  // namespace

TEST_F(RunTest, WindRoseRunSavesTheRoseAndNothingElseChangesIt) {
    writeFile(folder + "/wind.csv",
              "Date,Direction,Speed,Gust\n"
              "2024-01-01 00:00,0,1.5,3\n"
              "2024-01-01 01:00,90,2.5,\n"  // a missing gust: left out
              "2024-01-01 02:00,180,4,6\n"
              ",270,3,5\n"  // no date: left out
              "2024-01-01 04:00,45,6,9\n");
    run::RunRequest r = request("WindRose");
    r.File_Path = folder + "/wind.csv";
    r.Plot_title = "Wind at the station";
    r.Y_lab = "Speed (m/s)";
    const QString image = folder + "/Mar-05-2024_09-07-31_wind.jpg";

    // A WindRose run sends no kProcessing message, and the image is the only new file in the
    // folder.
    const Messages messages = runOnce(r);
    EXPECT_EQ(messages, (Messages{kStarted, kReading, kPlotting,
                                  "Successfully Completed:  Time Taken = 2.0 Sec"}));
    EXPECT_EQ(outputs(), QStringList{"Mar-05-2024_09-07-31_wind.jpg"});
    const QImage first(image);
    ASSERT_FALSE(first.isNull());
    // 8 inches at the run's 50 dpi before the crop.
    EXPECT_LE(first.width(), 400);
    EXPECT_LE(first.height(), 400);
    EXPECT_GT(first.width(), 300);
    EXPECT_EQ(bells, 1);
    // The shared canvas is not touched.
    EXPECT_EQ(canvas.fig->sizeInches(), QSizeF(6.4, 4.8));

    // Size, x-label, grids and limits change nothing; a second run draws on a new figure.
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // The fixed local time gives the second run the same file name, so it replaces the first image
    // and the bytes can be compared directly.
    r.X_size = 12;
    r.Y_size = 2;
    r.X_lab = "ignored";
    r.X_grid = r.Y_grid = true;
    r.y_min = "1";
    r.y_max = "2";
    runOnce(r);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == bytes);
}

// Rows no wind can have are left out before anything is counted, and standard error says how
// many and why; with nothing left to count no file is written. Four sectors, value edges 0, 2
// and 4, calms at or below 0.5: the five good rows are one calm (20 %) and four samples of
// 25 % each, whatever else the file holds.
TEST_F(RunTest, WindRoseLeavesOutImpossibleRows) {
    // Worked with four sectors, edges 0, 2 and 4, and calm at or below 0.5: (0, 1) is N in [0 :
    // 2), (90, 3) is E in [2 : 4), (180, 5) is S in [4 : inf), (270, 1) is W in [0 : 2), and (200,
    // 0.3) is calm. Each of the five rows is 20.00 of the total, [0 : 2) totals 40.00, and the
    // mean 2.06 is (1 + 3 + 5 + 1 + 0.3) / 5.
    const QByteArray good =
        "2024-01-01 00:00,0,1\n2024-01-01 01:00,90,3\n2024-01-01 02:00,180,5\n"
        "2024-01-01 03:00,270,1\n2024-01-01 04:00,200,0.3\n";
    const QByteArray table =
        "Direction,[0.0 : 2.0) m/s,[2.0 : 4.0) m/s,[4.0 : inf) m/s,Total,Count,Mean,Max\n"
        "N,20.00,0.00,0.00,20.00,1,1.00,1\n"
        "E,0.00,20.00,0.00,20.00,1,3.00,3\n"
        "S,0.00,0.00,20.00,20.00,1,5.00,5\n"
        "W,20.00,0.00,0.00,20.00,1,1.00,1\n"
        "Calm,,,,20.00,1,0.30,0.3\n"
        "Total,40.00,20.00,20.00,100.00,5,2.06,5\n";
    const QString kSpeed = "rows left out: Speed (m/s) below 0";
    const QString kDirection = "rows left out: Direction (deg) outside 0 to 360";
    const QString kNoData = "Error!! No data to plot";
    // A row is counted under one reason only, tried in the order missing, direction, speed: (-999,
    // -999) counts as a direction out of range, not as a speed below 0. One row is written 'row'
    // and more are written 'rows'; directions -10, -5, 370, 400 and 720 are all left out.
    const struct {
        const char* name;
        QByteArray rows;
        std::vector<double> edges;
        Messages notes;
        QString failure;  // empty: the rose and its table are written
    } cases[] = {
        {"-999 speeds",
         good + "2024-01-01 05:00,10,-999\n2024-01-01 06:00,100,-999\n",
         {0, 2, 4},
         {"2 " + kSpeed},
         ""},
        {"directions -10 and 370",
         "2024-01-01 05:00,-10,2\n" + good + "2024-01-01 06:00,370,3\n",
         {0, 2, 4},
         {"2 " + kDirection},
         ""},
        {"every reason once",
         good + "2024-01-01 05:00,-999,-999\n2024-01-01 06:00,,4\n2024-01-01 07:00,90,-0.1\n",
         {0, 2, 4},
         {"1 row left out: a value missing", "1 row left out: Direction (deg) outside 0 to 360",
          "1 row left out: Speed (m/s) below 0"},
         ""},
        {"everything left out",
         "2024-01-01 00:00,10,-999\n2024-01-01 01:00,,3\n2024-01-01 02:00,90,-999\n",
         {0, 2, 4},
         {"1 row left out: a value missing", "2 " + kSpeed, kNoData + ": every row is left out"},
         kNoData},
        {"all directions outside the sectors",
         "2024-01-01 00:00,400,1\n2024-01-01 01:00,-5,3\n2024-01-01 02:00,720,2\n",
         {0, 2, 4},
         {"3 " + kDirection, kNoData + ": every row is left out"},
         kNoData},
        {"no value reaches the first edge",
         "2024-01-01 00:00,0,1\n2024-01-01 01:00,90,3\n",
         {10, 20},
         {kNoData + ": no value reaches the first value edge"},
         kNoData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(folder + "/wind.csv", "Date,Direction (deg),Speed (m/s)\n" + c.rows);
        RecordingSink caseSink;
        run::RunServices s = services();
        s.sink = &caseSink;
        run::RunRequest r = request("WindRose");
        r.File_Path = folder + "/wind.csv";
        r.wind.sectors = 4;
        r.wind.binEdges = c.edges;
        r.wind.calmLimit = 0.5;
        // The frequency table is written to this path only when the rose itself is written.
        r.wind.table = folder + "/freq.csv";
        {
            run::RunController controller(s);
            controller.btn_run(r);
        }
        // When nothing is left, the last note adds the cause after the error text, while the
        // window shows only the error. With edges 10 and 20, the speeds 1 and 3 reach no edge.
        EXPECT_EQ(caseSink.notes(), c.notes);
        if (c.failure.isEmpty()) {
            // The first 22 characters are the success message up to its time.
            EXPECT_EQ(caseSink.messages().back().left(22), "Successfully Completed");
            QFile f(folder + "/freq.csv");
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), table);
            EXPECT_EQ(outputs(), (QStringList{"Mar-05-2024_09-07-31_wind.jpg"}));
            // Removed so that the next case, which reuses the same names, starts from an empty
            // folder.
            QFile::remove(folder + "/Mar-05-2024_09-07-31_wind.jpg");
            f.remove();
        } else {
            EXPECT_EQ(caseSink.messages().back(), c.failure);
            EXPECT_FALSE(QFile::exists(folder + "/freq.csv"));
            EXPECT_EQ(outputs(), QStringList{});
        }
    }
}
