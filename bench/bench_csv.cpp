// CSV reading throughput as a ratio to a floor loop measured in the same run, date-time
// conversion speed and peak resident memory of a read, on generated files of the shape
// Date + 7 numeric columns; and the same rows as a spreadsheet would export them in
// Windows-1252 with semicolons and decimal commas, against the UTF-8 comma file.
//
//   bench_csv                 1,000,000 and 5,000,000 rows
//   bench_csv ROWS...         the given row counts
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "table/csv.h"
#include "table/date_time.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// `spreadsheet`: semicolons, decimal commas and a Windows-1252 header ("\xB5g/m\xB3").
std::string makeFile(const std::string& dir, long rows, bool spreadsheet = false) {
    const std::string path =
        dir + "/bench_" + std::to_string(rows) + (spreadsheet ? "_semicolon" : "") + ".csv";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fputs(spreadsheet ? "Date;WS;WD;PM10 [\xB5g/m\xB3];PM2.5 [\xB5g/m\xB3];NO2;O3;Temp\n"
                           : "Date,WS,WD,PM10,PM2.5,NO2,O3,Temp\n",
               f);
    std::vector<char> buf(1 << 20);
    std::size_t used = 0;
    unsigned state = 12345;
    auto rnd = [&state](unsigned mod) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % mod;
    };
    for (long i = 0; i < rows; ++i) {
        // One row a minute from 2020-01-01.
        const std::string when =
            table::formatDateTime(table::toMicros(2020, 1, 1) + i * 60 * 1000000LL);
        char line[160];
        const int n = std::snprintf(line, sizeof line,
                                    "%s,%u.%03u,%u.%02u,%u.%03u,%u.%03u,%u.%03u,%u.%02u,%d.%03u\n",
                                    when.c_str(), rnd(20), rnd(1000), rnd(360), rnd(100), rnd(500),
                                    rnd(1000), rnd(200), rnd(1000), rnd(150), rnd(1000), rnd(180),
                                    rnd(100), static_cast<int>(rnd(50)) - 10, rnd(1000));
        if (spreadsheet) {
            for (int k = 19; k < n; ++k) {
                if (line[k] == ',')
                    line[k] = ';';
                else if (line[k] == '.')
                    line[k] = ',';
            }
        }
        if (used + static_cast<std::size_t>(n) > buf.size()) {
            std::fwrite(buf.data(), 1, used, f);
            used = 0;
        }
        std::memcpy(buf.data() + used, line, static_cast<std::size_t>(n));
        used += static_cast<std::size_t>(n);
    }
    std::fwrite(buf.data(), 1, used, f);
    std::fclose(f);
    return path;
}

// The floor: map the file, split lines with memchr, parse every numeric field.
double floorPass(const std::string& path, std::size_t& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st {};
    ::fstat(fd, &st);
    bytes = static_cast<std::size_t>(st.st_size);
    auto* p = static_cast<const char*>(
        ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0));
    const char* end = p + bytes;
    const char* line = static_cast<const char*>(std::memchr(p, '\n', bytes)) + 1;  // header
    double sum = 0;
    while (line < end) {
        const char* nl = static_cast<const char*>(std::memchr(line, '\n', end - line));
        if (!nl) nl = end;
        const char* f = static_cast<const char*>(std::memchr(line, ',', nl - line)) + 1;
        while (f < nl) {
            const char* c = static_cast<const char*>(std::memchr(f, ',', nl - f));
            if (!c) c = nl;
            double v = 0;
            std::from_chars(f, c, v);
            sum += v;
            f = c + 1;
        }
        line = nl + 1;
    }
    ::munmap(const_cast<char*>(p), bytes);
    ::close(fd);
    return sum;
}

double cpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Best wall-clock and best CPU time of `runs` calls. On a shared machine the CPU time
// shows the work itself, the wall time also the waiting for a core.
struct Timing {
    double wall = 1e30;
    double cpu = 1e30;
};

template <typename F>
Timing best(int runs, F f) {
    Timing b;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        const double c0 = cpuSeconds();
        f();
        b.cpu = std::min(b.cpu, cpuSeconds() - c0);
        b.wall = std::min(b.wall, seconds(t0, Clock::now()));
    }
    return b;
}

// Peak RSS of a fresh process that only reads the file, in bytes. The child reports its
// own VmHWM: a child's rusage would also count the pages of the parent it was forked from.
long childPeakRss(const std::string& path) {
    char exe[4096];
    const ssize_t len = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (len <= 0) return -1;
    const std::string cmd =
        "'" + std::string(exe, static_cast<std::size_t>(len)) + "' --read-only '" + path + "'";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    long kb = -1;
    if (std::fscanf(p, "%ld", &kb) != 1) kb = -1;
    if (::pclose(p) != 0 || kb < 0) return -1;
    return kb * 1024L;
}

long peakRssKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

void run(const std::string& dir, long rows) {
    const std::string path = makeFile(dir, rows);
    std::size_t bytes = 0;
    volatile double sink = 0;
    const int runs = rows > 2000000 ? 3 : 5;

    sink = sink + floorPass(path, bytes);  // warm the page cache
    const Timing tFloor = best(runs, [&] { sink = sink + floorPass(path, bytes); });
    table::Table t;
    const Timing tRead = best(runs, [&] { t = table::readCsv(path); });
    Timing tDates;
    {
        const table::Column texts = t.column(0);
        tDates = best(runs, [&] {
            const table::Column c = table::parseDateTimes(texts);
            sink = sink + static_cast<double>(c.dateTimes()[c.size() / 2]);
        });
    }
    const long rss = childPeakRss(path);

    const double mb = static_cast<double>(bytes) / 1e6;
    const double ratio = tFloor.wall / tRead.wall, cpuRatio = tFloor.cpu / tRead.cpu;
    const double dateRate = static_cast<double>(rows) / tDates.wall / 1e6;
    const double dateCpuRate = static_cast<double>(rows) / tDates.cpu / 1e6;
    const double rssRatio = static_cast<double>(rss) / static_cast<double>(bytes);
    std::printf("rows %ld, file %.1f MB, columns %zu, kinds: %s + %s\n", rows, mb, t.columnCount(),
                t.column(0).kind() == table::Kind::Texts ? "texts" : "?",
                t.column(1).kind() == table::Kind::Numbers ? "numbers" : "?");
    std::printf("                                  wall             cpu\n");
    std::printf("  floor (mmap+memchr+from_chars): %6.3f s %6.0f MB/s  %6.3f s %6.0f MB/s\n",
                tFloor.wall, mb / tFloor.wall, tFloor.cpu, mb / tFloor.cpu);
    std::printf("  readCsv:                        %6.3f s %6.0f MB/s  %6.3f s %6.0f MB/s\n",
                tRead.wall, mb / tRead.wall, tRead.cpu, mb / tRead.cpu);
    std::printf("  readCsv / floor throughput:     %6.2f             %6.2f   (target >= 0.40) %s\n",
                ratio, cpuRatio, ratio >= 0.40 ? "ok" : "BELOW");
    std::printf(
        "  date-times (ISO):               %6.1f M rows/s    %6.1f M rows/s (target >= 20) %s\n",
        dateRate, dateCpuRate, dateRate >= 20 ? "ok" : "BELOW");
    std::printf("  peak RSS of a read:             %6.1f MB  %.2fx file (target < 3) %s\n",
                static_cast<double>(rss) / 1e6, rssRatio, rssRatio < 3 ? "ok" : "ABOVE");
    std::fflush(stdout);

    // The same rows from a spreadsheet: Windows-1252, semicolons, decimal commas.
    const std::string sheet = makeFile(dir, rows, true);
    table::Table st;
    floorPass(sheet, bytes);  // warm the page cache
    const Timing tSheet = best(runs, [&] { st = table::readCsv(sheet); });
    const double sheetRatio = tSheet.wall / tRead.wall, sheetCpuRatio = tSheet.cpu / tRead.cpu;
    const bool same = st.rowCount() == t.rowCount() && st.columnCount() == t.columnCount() &&
                      st.column(3).numbers() == t.column(3).numbers();
    std::printf(
        "  Windows-1252 ; decimal commas:  %6.3f s %6.2fx     %6.3f s %6.2fx (target <= 1.5x "
        "UTF-8 commas) %s%s\n",
        tSheet.wall, sheetRatio, tSheet.cpu, sheetCpuRatio, sheetCpuRatio <= 1.5 ? "ok" : "ABOVE",
        same ? "" : ", VALUES DIFFER");
    std::fflush(stdout);
    std::remove(sheet.c_str());
    std::remove(path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--read-only") == 0) {
        const table::Table t = table::readCsv(argv[2]);
        std::printf("%ld\n", peakRssKb());
        return t.rowCount() > 0 ? 0 : 1;
    }
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {1000000, 5000000};

    char tmpl[] = "/tmp/korvane_bench_csv_XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (!dir) {
        std::perror("mkdtemp");
        return 1;
    }
    for (long rows : sizes) run(dir, rows);
    ::rmdir(dir);
    return 0;
}
