// The first chart of a fresh process, as a user meets it: the real program started once per
// kind and size, against the parsing floor F of the same file measured in the same run.
//
//   bench_fresh                      1,000,000 and 5,000,000 rows, every kind, 5 runs each
//   bench_fresh [ROWS...] [-k KIND,...] [-f clean|logger] [-n RUNS] [-x PROGRAM]
//                                    (PROGRAM: another korvane)
//   bench_fresh floor FILE           the floor program alone (what the benchmark starts)
//   bench_fresh file ROWS DIR [clean|logger]   writes the benchmark's file of ROWS rows into DIR
//
// Each size is charted from two files with the same columns: a clean one (every cell filled,
// uniform values) and a logger's (blank cells, repeated and swapped rows, heavy-tailed series;
// see logger_file.h), each against its own F.
//
// F: one thread maps the file, splits its lines with memchr and converts every numeric field
// with std::from_chars. Each figure is the median wall time from the start of the process to
// its exit; peak memory is the process's largest resident set (wait4). The program's own
// messages on standard error, time-stamped as they arrive, split its time into start-up,
// reading, preparing (date-times, duplicates, order; Line and Point), drawing with saving, and
// the exit.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_common.h"
#include "logger_file.h"

namespace {

using bench::Clock;
using bench::median;
using bench::since;

const char* const kKinds[] = {"Line", "Point", "Bar", "Box", "Scatter", "Histogram", "WindRose"};

// A date-time and seven numeric columns, one row a minute from 2020-01-01 00:00, about 52
// bytes a row. Column 1 is a wind direction in degrees and column 2 a wind speed, so that the
// one file serves every kind: dates for Line and Point, categories for Bar, two columns for
// Scatter and WindRose.
std::string makeFile(const std::string& dir, long rows) {
    const std::string path = dir + "/fresh_" + std::to_string(rows) + ".csv";
    FILE* f = bench::createOrExit(path);
    std::setvbuf(f, nullptr, _IOFBF, 1 << 20);
    std::fputs(bench::loggerHeader(), f);
    unsigned state = 4242;
    auto rnd = [&state](unsigned mod) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % mod;
    };
    const long epochDay2020 = 18262;
    long y = 0, m = 0, d = 0, day = -1;
    for (long i = 0; i < rows; ++i) {
        if (i / 1440 != day) {
            day = i / 1440;
            bench::civil(epochDay2020 + day, y, m, d);
        }
        const long minute = i % 1440;
        std::fprintf(f, "%04ld-%02ld-%02ld %02ld:%02ld:00,%u,%u.%u,%u.%u,%u.%u,%u,%u.%u,%d.%02u\n",
                     y, m, d, minute / 60, minute % 60, rnd(360), rnd(15), rnd(10), rnd(150),
                     rnd(10), rnd(60), rnd(10), rnd(90), rnd(120), rnd(10),
                     static_cast<int>(rnd(40)) - 5, rnd(100));
    }
    std::fclose(f);
    return path;
}

// The file of `rows` rows of the given sort, written into `dir`.
std::string makeFile(const std::string& dir, long rows, bool logger) {
    if (!logger) return makeFile(dir, rows);
    const std::string path = dir + "/logger_" + std::to_string(rows) + ".csv";
    bench::writeLoggerFile(path, rows);
    return path;
}

long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// The floor: map, split lines with memchr, from_chars every numeric field (all but the first).
int floorProgram(const char* path) {
    const int fd = ::open(path, O_RDONLY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        std::perror(path);
        return 1;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) {
        std::perror("mmap");
        return 1;
    }
    const char* p = static_cast<const char*>(map);
    const char* const end = p + size;
    p = static_cast<const char*>(std::memchr(p, '\n', size)) + 1;  // the header
    double sum = 0;
    long values = 0;
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* lineEnd = nl ? nl : end;
        const char* field = static_cast<const char*>(std::memchr(p, ',', lineEnd - p));
        while (field) {
            ++field;
            const char* comma = static_cast<const char*>(std::memchr(field, ',', lineEnd - field));
            const char* fe = comma ? comma : lineEnd;
            double v = 0;
            if (std::from_chars(field, fe, v).ec == std::errc()) {
                sum += v;
                ++values;
            }
            field = comma;
        }
        p = lineEnd + 1;
    }
    std::printf("%ld values, sum %.6g\n", values, sum);
    ::munmap(map, size);
    ::close(fd);
    return 0;
}

struct Child {
    int code = -1;
    double seconds = 0;
    double peakMb = 0;
    // Seconds from the start to each line on standard error, and the lines.
    std::vector<std::pair<double, std::string>> lines;
};

// Starts `argv` as a fresh process, reads its standard error line by line as it comes and
// waits for its exit. No display in its environment.
Child spawn(std::vector<std::string> args) {
    const bench::DisplaylessCommand command(std::move(args));

    int fds[2];
    if (::pipe(fds) != 0) std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Child c;
    const auto t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, command.argv()[0], &actions, nullptr, command.argv(), command.envp()) !=
        0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    ::close(fds[1]);
    std::string pending;
    char buf[4096];
    for (;;) {
        const ssize_t got = ::read(fds[0], buf, sizeof buf);
        if (got <= 0) break;
        const double at = since(t0);
        pending.append(buf, static_cast<std::size_t>(got));
        std::size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            c.lines.emplace_back(at, pending.substr(0, nl));
            pending.erase(0, nl + 1);
        }
    }
    ::close(fds[0]);
    const bench::ExitStatus exit = bench::waitForExit(pid);
    c.seconds = since(t0);
    posix_spawn_file_actions_destroy(&actions);
    c.code = exit.code;
    c.peakMb = exit.peakMb;
    return c;
}

// The time of the first message starting with `prefix`; -1 when there is none.
double when(const Child& c, const char* prefix) {
    for (const auto& [at, line] : c.lines)
        if (line.rfind(prefix, 0) == 0) return at;
    return -1;
}

// start-up, read, prepare, draw + save, exit (seconds) of one run, from its messages.
struct Split {
    double startUp = 0, read = 0, prepare = 0, draw = 0, exit = 0;
};

Split splitOf(const Child& c) {
    Split s;
    const double started = when(c, "Reading the input file");
    const double processing = when(c, "Processing the input file");
    const double plotting = when(c, "Plotting the data");
    const double done = when(c, "Successfully Completed");
    if (started < 0 || plotting < 0 || done < 0) return s;
    const double read = processing >= 0 ? processing : plotting;
    s.startUp = started;
    s.read = read - started;
    s.prepare = plotting - read;
    s.draw = done - plotting;
    s.exit = c.seconds - done;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "floor") == 0) return floorProgram(argv[2]);
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "file") == 0) {
        const bool logger = argc == 5 && std::strcmp(argv[4], "logger") == 0;
        std::printf("%s\n", makeFile(argv[3], std::atol(argv[2]), logger).c_str());
        return 0;
    }

    std::vector<long> rowCounts;
    std::vector<std::string> kinds(std::begin(kKinds), std::end(kKinds));
    int runs = 5;
    std::string program = KORVANE_EXE;
    std::vector<bool> sorts{false, true};  // the clean file, the logger's
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-f") == 0 && i + 1 < argc) {
            ++i;
            sorts = {std::strcmp(argv[i], "logger") == 0};
        } else if (std::strcmp(argv[i], "-k") == 0 && i + 1 < argc) {
            kinds.clear();
            std::string list = argv[++i];
            for (std::size_t at = 0; at <= list.size();) {
                const std::size_t comma = std::min(list.find(',', at), list.size());
                kinds.push_back(list.substr(at, comma - at));
                at = comma + 1;
            }
        } else if (std::strcmp(argv[i], "-x") == 0 && i + 1 < argc) {
            program = argv[++i];
        } else if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            char* end = nullptr;
            const long rows = std::strtol(argv[i], &end, 10);
            if (end == argv[i] || *end != '\0' || rows <= 0) {
                std::fprintf(
                    stderr,
                    "usage: bench_fresh [ROWS...] [-k KIND,...] [-f clean|logger] [-n RUNS] "
                    "[-x PROGRAM]\n"
                    "       bench_fresh floor FILE\n"
                    "       bench_fresh file ROWS DIR [clean|logger]\n");
                return std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0 ? 0
                                                                                              : 2;
            }
            rowCounts.push_back(rows);
        }
    }
    if (rowCounts.empty()) rowCounts = {1000000, 5000000};

    char dirTemplate[] = "/tmp/bench_fresh_XXXXXX";
    const std::string dir = ::mkdtemp(dirTemplate);
    char self[4096];
    const ssize_t selfLen = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (selfLen <= 0) return 1;
    self[selfLen] = '\0';

    std::printf(
        "A fresh korvane process per chart, 10 x 5 in at 100 dpi, median of %d; F = the parsing "
        "floor of the same file.\nSplit (medians, s): start-up to the first read, read, prepare "
        "(Line/Point: date-times, duplicates, order), draw + save, exit.\n",
        runs);
    for (const long rows : rowCounts) {
        for (const bool logger : sorts) {
            const std::string csv = makeFile(dir, rows, logger);
            const double mb = fileSize(csv) / 1048576.0;
            std::vector<double> floorTimes;
            double floorPeak = 0;
            for (int r = 0; r < runs; ++r) {
                const Child c = spawn({self, "floor", csv});
                if (c.code != 0) return 1;
                floorTimes.push_back(c.seconds);
                floorPeak = std::max(floorPeak, c.peakMb);
            }
            const double F = median(floorTimes);
            std::printf("\n%s file, %ld rows, 8 columns, %.1f MiB: F = %.3f s (peak %.0f MiB)\n",
                        logger ? "Logger" : "Clean", rows, mb, F, floorPeak);
            std::printf("%-10s %7s %6s %8s %6s | %7s %6s %7s %6s %6s\n", "kind", "time s", "x F",
                        "peak MiB", "x file", "startup", "read", "prepare", "draw", "exit");
            for (const std::string& kind : kinds) {
                std::vector<double> times, peaks;
                std::vector<Split> splits;
                int code = 0;
                for (int r = 0; r < runs; ++r) {
                    const Child c = spawn({program, csv, "--kind", kind, "-o", dir + "/out.jpg",
                                           "--size", "10,5", "--dpi", "100"});
                    code = c.code;
                    if (c.code != 0) {
                        for (const auto& [at, line] : c.lines)
                            std::fprintf(stderr, "  %s\n", line.c_str());
                        break;
                    }
                    times.push_back(c.seconds);
                    peaks.push_back(c.peakMb);
                    splits.push_back(splitOf(c));
                }
                if (code != 0) {
                    std::printf("%-10s failed (exit %d)\n", kind.c_str(), code);
                    continue;
                }
                auto part = [&](double Split::*m) {
                    std::vector<double> v;
                    for (const Split& s : splits) v.push_back(s.*m);
                    return median(v);
                };
                const double t = median(times), peak = median(peaks);
                std::printf("%-10s %7.3f %6.2f %8.0f %6.2f | %7.3f %6.3f %7.3f %6.3f %6.3f\n",
                            kind.c_str(), t, t / F, peak, peak / mb, part(&Split::startUp),
                            part(&Split::read), part(&Split::prepare), part(&Split::draw),
                            part(&Split::exit));
                std::fflush(stdout);
            }
            std::remove(csv.c_str());
        }
    }
    std::remove((dir + "/out.jpg").c_str());
    ::rmdir(dir.c_str());
    return 0;
}
