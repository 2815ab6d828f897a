// The command line against the window's run, as a user meets them: wall time of the whole
// korvane process (start-up to exit) and of a R U N click to the run's end in a real window,
// less the window's message pauses; peak memory of the process at the largest size; file sizes
// of the vector formats.
//
//   bench_cli              everything (a few minutes; 60000 x 60000 pixel images included)
//   bench_cli quick        the timings only
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/main_window.h"
#include "bench_common.h"
#include "run/chart_canvas.h"
#include "run/run_controller.h"

namespace {

using bench::Clock;
using bench::median;
using bench::since;

// Date and four numeric columns, one row a minute from 2020-01-01 00:00 (days of 1440 rows,
// months of 28 days, so every date is valid).
std::string makeFile(const std::string& dir, long rows) {
    const std::string path = dir + "/cli_" + std::to_string(rows) + ".csv";
    FILE* f = bench::createOrExit(path);
    std::fputs("Date,PM10 (ug/m3),PM2.5 (ug/m3),NO2,O3\n", f);
    unsigned state = 2024;
    auto rnd = [&state](unsigned mod) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % mod;
    };
    for (long i = 0; i < rows; ++i) {
        const long day = i / 1440, minute = i % 1440;
        const long year = 2020 + day / 336, month = 1 + (day / 28) % 12, mday = 1 + day % 28;
        std::fprintf(f, "%04ld-%02ld-%02ld %02ld:%02ld:00,%u.%u,%u.%u,%u.%u,%u.%u\n", year, month,
                     mday, minute / 60, minute % 60, rnd(90), rnd(10), rnd(50), rnd(10), rnd(80),
                     rnd(10), rnd(120), rnd(10));
    }
    std::fclose(f);
    return path;
}

long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

struct Child {
    int code = -1;
    double seconds = 0;
    double peakMb = 0;
};

// Runs korvane with `args` (stderr to `errFile`), no display in its environment.
Child korvane(std::vector<std::string> args, const char* errFile = "/dev/null") {
    args.insert(args.begin(), KORVANE_EXE);
    const bench::DisplaylessCommand command(std::move(args));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Child c;
    const auto t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, command.argv()[0], &actions, nullptr, command.argv(), command.envp()) !=
        0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    const bench::ExitStatus exit = bench::waitForExit(pid);
    c.seconds = since(t0);
    posix_spawn_file_actions_destroy(&actions);
    c.code = exit.code;
    c.peakMb = exit.peakMb;
    return c;
}

// A R U N click in a real window, to the end of the run; the window's message pauses (0.2 s a
// message) are counted and given apart.
struct WindowRun {
    double seconds = 0;
    int messages = 0;
    double timeTaken = 0;  // as the run reports it
};

// The figure of "... Time Taken = <seconds> Sec" in `text`; -1 when there is none.
double timeTakenIn(const QString& text) {
    const int at = text.indexOf(QLatin1String("Time Taken = "));
    return at < 0 ? -1 : text.mid(at + 13).section(QLatin1Char(' '), 0, 0).toDouble();
}

double timeTakenInFile(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? timeTakenIn(QString::fromUtf8(f.readAll())) : -1;
}

class CountingWindow : public app::Window {
public:
    void update_message(const QString& message) override {
        ++messages;
        last = message;
        app::Window::update_message(message);
    }
    int messages = 0;
    QString last;
};

WindowRun windowRunHere(const std::string& csv) {
    CountingWindow window;
    run::ChartCanvas canvas;
    run::RunServices services =
        run::RunServices::system(&window, run::AssetFlags{true, true, true, true}, &canvas);
    services.ring_bell = [] {};      // keeps the report readable; writing it costs nothing
    services.open_folder = nullptr;  // the offscreen platform cannot open it anyway
    run::RunController controller(services);
    window.startRun = [&controller](const run::RunRequest& r) { controller.btn_run(r); };
    app::File_Path = QString::fromStdString(csv);
    window.title_entry->setText("Benchmark");
    window.Plot_types->setCurrentText("Line");
    const auto t0 = Clock::now();
    window.btn_run();
    controller.wait();
    WindowRun r;
    r.seconds = since(t0);
    r.messages = window.messages;
    r.timeTaken = timeTakenIn(window.last);
    QCoreApplication::processEvents();
    return r;
}

// The run of a window just opened in a fresh process, as a user's first R U N: its memory is
// as new as the command line's.
WindowRun windowRun(const std::string& csv, int argc, char** argv) {
    int fds[2];
    if (::pipe(fds) != 0) std::exit(1);
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        run::set_bold_chart_defaults();
        const WindowRun r = windowRunHere(csv);
        if (::write(fds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) std::_Exit(1);
        std::_Exit(0);
    }
    ::close(fds[1]);
    WindowRun r;
    if (::read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r.seconds = -1;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return r;
}

void removeCharts(const std::string& dir) {
    // The window writes beside the input under a date-time name.
    std::string cmd =
        "rm -f '" + dir + "'/*.jpg '" + dir + "'/*.png '" + dir + "'/*.svg '" + dir + "'/*.pdf";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not clean %s\n", dir.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "quick") == 0;
    char dirTemplate[] = "/tmp/bench_cli_XXXXXX";
    const std::string dir = ::mkdtemp(dirTemplate);
    const std::string small = makeFile(dir, 100);
    const std::string big = makeFile(dir, 1000000);
    std::printf("files: 100 rows, 1,000,000 rows (%.1f MB), 4 series, Line, 10 x 5 in, 100 dpi\n",
                fileSize(big) / 1e6);

    // Start-up to exit for a small file.
    std::vector<double> startUp;
    for (int i = 0; i < 10; ++i) {
        const Child c = korvane({small, "-q", "-o", dir + "/small.jpg"});
        if (c.code != 0) return 1;
        startUp.push_back(c.seconds);
    }
    std::printf("command line, 100 rows, start-up to exit: median %.3f s, min %.3f s (10 runs)\n",
                median(startUp), *std::min_element(startUp.begin(), startUp.end()));

    // The 1,000,000-row Line chart: the command line against the window's run.
    // Two figures each: the whole process or click to end, and the time the run reports
    // (from its start to the file written), both less the window's pauses.
    std::vector<double> cli, cliTaken, window, windowTaken, pauses;
    const std::string errFile = dir + "/stderr.txt";
    for (int i = 0; i < 5; ++i) {
        const Child c = korvane({big, "-t", "Benchmark", "-o", dir + "/big.jpg"}, errFile.c_str());
        if (c.code != 0) return 1;
        cli.push_back(c.seconds);
        cliTaken.push_back(timeTakenInFile(errFile));
        const WindowRun w = windowRun(big, argc, argv);
        window.push_back(w.seconds - 0.2 * w.messages);
        // The reported time holds the pauses of the messages before it.
        windowTaken.push_back(w.timeTaken - 0.2 * (w.messages - 1));
        pauses.push_back(0.2 * w.messages);
    }
    std::remove(errFile.c_str());
    const double cliS = median(cli), windowS = median(window);
    std::printf(
        "1,000,000-row Line chart, medians of 5:\n"
        "  command line, whole process (start-up to exit) %.2f s; window, click to end less its "
        "pauses (%.1f s) %.2f s; ratio %.3f\n"
        "  as the runs report it: command line %.2f s; window less its pauses %.2f s; ratio "
        "%.3f\n",
        cliS, median(pauses), windowS, cliS / windowS, median(cliTaken), median(windowTaken),
        median(cliTaken) / median(windowTaken));
    removeCharts(dir);

    // Vector formats of the 1,000,000-point lines: the line reduction keeps them small.
    for (const char* dpi : {"100", "600"}) {
        for (const char* ext : {"svg", "pdf"}) {
            const std::string out = dir + "/big." + ext;
            const Child c = korvane({big, "-q", "-d", dpi, "-o", out});
            std::printf("1,000,000-row Line as %s at %s dpi: %.2f MB in %.2f s (exit %d)\n", ext,
                        dpi, fileSize(out) / 1e6, c.seconds, c.code);
            std::remove(out.c_str());
        }
    }

    if (!quick) {
        // The largest image: 20 x 20 in at 3000 dpi, as PNG and as JPEG.
        for (const char* ext : {"png", "jpg"}) {
            const std::string out = dir + "/huge." + ext;
            const Child c =
                korvane({small, "-k", "Point", "-s", "20,20", "-d", "3000", "-q", "-o", out});
            std::printf(
                "Point, 20 x 20 in at 3000 dpi as %s: peak RSS %.0f MB, %.1f s, %.1f MB (exit "
                "%d)\n",
                ext, c.peakMb, c.seconds, fileSize(out) / 1e6, c.code);
            std::remove(out.c_str());
        }
        const Child c = korvane({big, "-s", "20,20", "-d", "3000", "-q", "-o", dir + "/huge.png"});
        std::printf(
            "Line, 1,000,000 rows, 20 x 20 in at 3000 dpi as png: peak RSS %.0f MB, %.1f s, %.1f "
            "MB (exit %d)\n",
            c.peakMb, c.seconds, fileSize(dir + "/huge.png") / 1e6, c.code);
        std::remove((dir + "/huge.png").c_str());
    }

    removeCharts(dir);
    std::remove(small.c_str());
    std::remove(big.c_str());
    ::rmdir(dir.c_str());
    return 0;
}
