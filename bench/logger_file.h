#pragma once

// Benchmark files with dates: the civil calendar, and a file with what a logger's export has
// (blank cells, repeated time stamps, rows out of order, skewed series with heavy tails).

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_common.h"

namespace bench {

// Civil date of a day counted from 1970-01-01 (proleptic Gregorian).
inline void civil(long days, long& y, long& m, long& d) {
    const long z = days + 719468;
    const long era = z / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

// What the logger file holds besides its values: a share of blank cells in every data
// column, and a share of rows whose time stamp repeats the one before or that come before
// the row they follow.
struct LoggerFaults {
    double blank = 0.004;
    double repeated = 1e-4;
    double swapped = 1e-4;
};

// The columns of writeLoggerFile() and of the clean benchmark file alike.
inline const char* loggerHeader() {
    return "Date,WD,WS,PM10 (ug/m3),PM2.5 (ug/m3),NO2,O3,Temp (DEG_C)\n";
}

// Writes a minute series from 2020-01-01 00:00 with the columns of loggerHeader(), as an
// air-quality logger exports it: each data cell blank with probability `faults.blank`, a few
// repeated time stamps and swapped neighbours, and series of the shape such data have. The
// pollutants are log-normal level processes (slow episodes in the logarithm, a daily cycle,
// noise per sample), so their upper tails hold several per cent of the values beyond a box
// plot's whiskers; wind direction wanders, wind speed is skewed, ozone and temperature follow
// the day. The same `rows` and `seed` always give the same file.
inline void writeLoggerFile(const std::string& path, long rows, std::uint64_t seed = 2020,
                            LoggerFaults faults = {}) {
    FILE* f = createOrExit(path);
    std::setvbuf(f, nullptr, _IOFBF, 1 << 20);
    std::fputs(loggerHeader(), f);
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ULL + 1;
    const auto uniform = [&state] {  // in (0, 1)
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (static_cast<double>(state >> 11) + 0.5) / 9007199254740992.0;
    };
    const auto normal = [&uniform] {
        return std::sqrt(-2.0 * std::log(uniform())) * std::cos(6.283185307179586 * uniform());
    };
    // Log-levels: AR(1) in the logarithm, each with its own memory (minutes) and spread.
    struct Level {
        double memoryMin, sigma, value;
        double step(double z) {
            const double phi = std::exp(-1.0 / memoryMin);
            value = phi * value + std::sqrt(1.0 - phi * phi) * sigma * z;
            return value;
        }
    };
    Level dust{1500.0, 0.55, 0.0}, fine{900.0, 0.25, 0.0}, traffic{240.0, 0.45, 0.0};
    Level wind{600.0, 0.45, 0.0}, weather{4000.0, 3.0, 0.0};
    double direction = 200.0;

    struct Row {
        long minute;  // the time stamp, minutes from the start
        long tenths[7];
        bool blank[7];
    };
    const auto make = [&](long minute) {
        Row r{minute, {}, {}};
        const double day = 6.283185307179586 * (minute % 1440) / 1440.0;
        const double year = 6.283185307179586 * minute / 525960.0;
        direction = std::fmod(direction + 4.0 * normal() + 360.0, 360.0);
        const double ws = 3.2 * std::exp(wind.step(normal()) + 0.25 * normal());
        const double d = dust.step(normal());
        const double pm10 = 24.0 * std::exp(d + 0.2 * std::sin(day - 1.0) + 0.3 * normal());
        const double pm25 =
            pm10 * 0.45 * std::exp(fine.step(normal()) + 0.15 * normal()) / std::exp(0.1);
        const double no2 = 28.0 * std::exp(traffic.step(normal()) + 0.35 * std::sin(2 * day) +
                                           0.4 * d + 0.3 * normal());
        const double temp = 11.0 - 9.0 * std::cos(year) - 4.0 * std::cos(day - 0.6) +
                            weather.step(normal()) + 0.3 * normal();
        const double o3 =
            std::max(0.0, 45.0 + 25.0 * std::sin(day - 2.0) + 0.8 * temp + 12.0 * normal());
        const double values[7] = {std::floor(direction), ws, pm10, pm25, no2, o3, temp};
        for (int c = 0; c < 7; ++c) {
            r.tenths[c] = std::lround(values[c] * 10.0);
            r.blank[c] = uniform() < faults.blank;
        }
        return r;
    };

    const long epochDay2020 = 18262;
    char line[160];
    const auto write = [&](const Row& r) {
        long y = 0, m = 0, d = 0;
        civil(epochDay2020 + r.minute / 1440, y, m, d);
        const long minute = r.minute % 1440;
        int n = std::snprintf(line, sizeof line, "%04ld-%02ld-%02ld %02ld:%02ld:00", y, m, d,
                              minute / 60, minute % 60);
        for (int c = 0; c < 7; ++c) {
            line[n++] = ',';
            if (r.blank[c]) continue;
            long v = r.tenths[c];
            if (v < 0) {
                line[n++] = '-';
                v = -v;
            }
            n = static_cast<int>(std::to_chars(line + n, line + sizeof line, v / 10).ptr - line);
            if (c == 0) continue;  // whole degrees
            line[n++] = '.';
            line[n++] = static_cast<char>('0' + v % 10);
        }
        line[n++] = '\n';
        std::fwrite(line, 1, static_cast<std::size_t>(n), f);
    };

    long written = 0;
    for (long minute = 0; written < rows; ++minute) {
        const Row r = make(minute);
        if (written + 2 <= rows && uniform() < faults.swapped) {
            write(make(minute + 1));  // the next minute's row first
            write(r);
            written += 2;
            ++minute;
            continue;
        }
        write(r);
        ++written;
        if (written < rows && uniform() < faults.repeated) {
            write(make(minute));  // the same time stamp again, other values
            ++written;
        }
    }
    if (std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

}  // namespace bench
