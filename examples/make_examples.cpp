// Writes the sample CSV files of this folder. Deterministic: the same files on every
// machine (a small generator of our own, fixed formatting, no locale).
//
//   make_examples <folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// xorshift64*: a tiny generator whose sequence is the same everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    double uniform() {  // [0, 1)
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return static_cast<double>((m_state * 2685821657736338717ULL) >> 11) * 0x1.0p-53;
    }
    double normal() {  // Box-Muller, one value per call
        const double u = 1.0 - uniform();
        const double v = uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

private:
    std::uint64_t m_state;
};

constexpr double kPi = 3.141592653589793;

FILE* openOut(const std::string& folder, const char* name) {
    const std::string path = folder + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::perror(path.c_str());
    return f;
}

// January 2024, hourly: traffic peaks in the morning and evening, ozone in the afternoon.
bool writeAirQuality(const std::string& folder) {
    FILE* f = openOut(folder, "air_quality_hourly.csv");
    if (!f) return false;
    Random rnd(20240101);
    std::fprintf(f, "Date,PM10 (ug/m3),PM2.5 (ug/m3),NO2,O3,Temp (DEG_C)\n");
    double episode = 0.0;  // slow pollution episodes over days
    for (int day = 1; day <= 31; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            episode = 0.97 * episode + 0.9 * rnd.normal();
            const double traffic = std::exp(-std::pow(hour - 8.0, 2) / 6.0) +
                                   0.8 * std::exp(-std::pow(hour - 18.0, 2) / 8.0);
            const double sun = std::max(0.0, std::sin((hour - 6.0) / 12.0 * kPi));
            const double pm10 =
                std::max(3.0, 28.0 + 4.0 * episode + 22.0 * traffic + 6.0 * rnd.normal());
            const double pm25 = std::max(2.0, 0.55 * pm10 + 3.0 * rnd.normal());
            const double no2 =
                std::max(2.0, 18.0 + 30.0 * traffic + 3.0 * episode + 5.0 * rnd.normal());
            const double o3 = std::max(1.0, 22.0 + 38.0 * sun - 0.4 * no2 + 5.0 * rnd.normal());
            const double temp = 3.0 + 0.12 * day + 5.0 * sun + 1.2 * rnd.normal();
            std::fprintf(f, "2024-01-%02d %02d:00:00,", day, hour);
            // A few gaps, as a real station has them.
            if ((day * 24 + hour) % 97 == 13)
                std::fprintf(f, ",");
            else
                std::fprintf(f, "%.1f,", pm10);
            std::fprintf(f, "%.1f,%.1f,%.1f,%.1f\n", pm25, no2, o3, temp);
        }
    }
    return std::fclose(f) == 0;
}

// Yearly means of a few monitoring stations, for bar charts.
bool writeStations(const std::string& folder) {
    FILE* f = openOut(folder, "stations.csv");
    if (!f) return false;
    static const char* const kStations[] = {"Harbour", "Old Town", "Ring Road",
                                            "Park",    "Airport",  "Hillside"};
    Random rnd(7);
    std::fprintf(f, "Station,PM10 (ug/m3),PM2.5 (ug/m3),NO2 (ug/m3)\n");
    for (const char* s : kStations) {
        // One draw per statement: the order of arguments is not fixed by the language.
        const double pm10 = 14.0 + 22.0 * rnd.uniform();
        const double pm25 = pm10 * (0.45 + 0.2 * rnd.uniform());
        const double no2 = 12.0 + 35.0 * rnd.uniform();
        std::fprintf(f, "%s,%.1f,%.1f,%.1f\n", s, pm10, pm25, no2);
    }
    return std::fclose(f) == 0;
}

// Hourly wind over January 2024: mostly from the south-west, some north-easterlies.
bool writeWind(const std::string& folder) {
    FILE* f = openOut(folder, "wind_hourly.csv");
    if (!f) return false;
    Random rnd(1234);
    std::fprintf(f, "Date,Direction (deg),Speed (m/s)\n");
    for (int day = 1; day <= 31; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            const bool northEast = rnd.uniform() < 0.25;
            double dir = (northEast ? 45.0 : 225.0) + (northEast ? 25.0 : 40.0) * rnd.normal();
            dir = std::fmod(dir + 360.0, 360.0);
            const double speed = std::max(0.0, (northEast ? 3.0 : 5.5) + 2.2 * rnd.normal() +
                                                   1.5 * std::sin((hour - 9.0) / 24.0 * 2.0 * kPi));
            std::fprintf(f, "2024-01-%02d %02d:00:00,%.0f,%.1f\n", day, hour, dir, speed);
        }
    }
    return std::fclose(f) == 0;
}

// Hourly wind over 2023 at a coastal site: south-westerly gales in winter, north-easterly
// spells in spring, a sea breeze from the west on summer afternoons and a light land breeze
// from the east on summer nights, calm now and then at night.
bool writeWindYear(const std::string& folder) {
    FILE* f = openOut(folder, "wind_year_hourly.csv");
    if (!f) return false;
    Random rnd(2023);
    std::fprintf(f, "Date,Direction (deg),Speed (m/s)\n");
    const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
        // 1 in winter, 0 in summer.
        const double winter = 0.5 + 0.5 * std::cos((month - 1) / 12.0 * 2.0 * kPi);
        const bool spring = month >= 3 && month <= 5;
        for (int day = 1; day <= monthDays[month - 1]; ++day) {
            for (int hour = 0; hour < 24; ++hour) {
                const double daytime = std::sin((hour - 8.0) / 24.0 * 2.0 * kPi);  // 1 at 14:00
                double dir = 0.0, speed = 0.0;
                const double pick = rnd.uniform();
                if (pick < 0.45 + 0.25 * winter) {  // the prevailing south-westerly
                    dir = 230.0 + 35.0 * rnd.normal();
                    speed = 4.5 + 3.5 * winter + 2.5 * rnd.normal() + 1.0 * daytime;
                } else if (pick < 0.60 + 0.15 * winter + (spring ? 0.15 : 0.0)) {  // NE spells
                    dir = 45.0 + 25.0 * rnd.normal();
                    speed = 4.0 + 2.0 * rnd.normal() + 0.8 * daytime;
                } else if (daytime > 0.0) {  // the sea breeze
                    dir = 280.0 + 20.0 * rnd.normal();
                    speed = 2.0 + 3.0 * daytime * (1.0 - winter) + 1.2 * rnd.normal();
                } else {  // the land breeze, often calm
                    dir = 95.0 + 30.0 * rnd.normal();
                    speed = 1.0 + 1.0 * rnd.normal();
                }
                dir = std::fmod(std::fmod(dir, 360.0) + 360.0, 360.0);
                speed = std::max(0.0, speed);
                std::fprintf(f, "2023-%02d-%02d %02d:00:00,%.0f,%.1f\n", month, day, hour, dir,
                             speed);
            }
        }
    }
    return std::fclose(f) == 0;
}

// A week of hourly values as a spreadsheet exports them: Windows-1252 (the header holds the
// bytes of "µg/m³" and "°C"), semicolons, decimal commas, day-first dotted dates, CRLF line
// ends, and "n.v." where the instrument gave nothing.
bool writeSpreadsheet(const std::string& folder) {
    FILE* f = openOut(folder, "spreadsheet_semicolon.csv");
    if (!f) return false;
    Random rnd(31);
    std::fprintf(f,
                 "Datum;PM10 [\xB5g/m\xB3];NO2 [\xB5g/m\xB3];Temperatur [\xB0"
                 "C]\r\n");
    const auto decimalComma = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", v);
        std::string s = buf;
        std::replace(s.begin(), s.end(), '.', ',');
        return s;
    };
    for (int day = 4; day <= 10; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            const double traffic = std::exp(-std::pow(hour - 8.0, 2) / 5.0) +
                                   0.9 * std::exp(-std::pow(hour - 17.0, 2) / 6.0);
            const double weekend = day >= 9 ? 0.4 : 1.0;
            const double pm10 = std::max(4.0, 21.0 + 25.0 * weekend * traffic + 4.0 * rnd.normal());
            const double no2 = std::max(3.0, 16.0 + 42.0 * weekend * traffic + 5.0 * rnd.normal());
            const double temp = 2.0 + 0.6 * day +
                                6.0 * std::max(0.0, std::sin((hour - 7.0) / 12.0 * kPi)) +
                                0.8 * rnd.normal();
            const bool gap = (day * 24 + hour) % 53 == 7;
            std::fprintf(f, "%02d.03.2024 %02d:00;%s;%s;%s\r\n", day, hour,
                         gap ? "n.v." : decimalComma(pm10).c_str(), decimalComma(no2).c_str(),
                         decimalComma(temp).c_str());
        }
    }
    return std::fclose(f) == 0;
}

// A temperature logger writing local time with its UTC offset, every 20 minutes across the
// change to summer time (31 March 2024, 02:00 +01:00 becomes 03:00 +02:00): read in UTC the
// series runs on without a gap or a step.
bool writeLogger(const std::string& folder) {
    FILE* f = openOut(folder, "logger_utc_offset.csv");
    if (!f) return false;
    Random rnd(330);
    std::fprintf(f, "Time,Temperature (DEG_C),Relative humidity (%%)\n");
    int utcMinutes = 0;  // since 30 March 2024 00:00 +01:00
    for (int day = 30; day <= 31; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            if (day == 31 && hour == 2) continue;  // this hour does not exist that night
            const int offset = day == 31 && hour >= 3 ? 2 : 1;
            for (int minute = 0; minute < 60; minute += 20, utcMinutes += 20) {
                const double t = utcMinutes / 60.0;  // hours
                const double temp = 7.0 + 5.5 * std::sin((t - 9.0) / 24.0 * 2.0 * kPi) + 0.04 * t +
                                    0.3 * rnd.normal();
                const double rh = std::min(100.0, 72.0 - 3.2 * (temp - 7.0) + 2.0 * rnd.normal());
                std::fprintf(f, "2024-03-%02dT%02d:%02d:00+%02d:00,%.2f,%.1f\n", day, hour, minute,
                             offset, temp, rh);
            }
        }
    }
    return std::fclose(f) == 0;
}

// Annual means of one station, 1990 to 2023: a column 0 of years.
bool writeAnnual(const std::string& folder) {
    FILE* f = openOut(folder, "annual_means.csv");
    if (!f) return false;
    Random rnd(1990);
    std::fprintf(f, "Year,PM10 (ug/m3),NO2 (ug/m3),O3 (ug/m3)\n");
    for (int year = 1990; year <= 2023; ++year) {
        const double k = year - 1990.0;
        const double pm10 = 48.0 * std::exp(-k / 28.0) + 1.8 * rnd.normal();
        const double no2 = 52.0 - 0.85 * k + 2.0 * rnd.normal();
        const double o3 = 38.0 + 0.25 * k + 2.5 * rnd.normal();
        std::fprintf(f, "%d,%.1f,%.1f,%.1f\n", year, pm10, no2, o3);
    }
    return std::fclose(f) == 0;
}

// Hourly wind and air quality over January 2024 at a site with a quarry 2 km to the
// north-east: PM10 runs high when the wind brings its dust, the more so the stronger the wind;
// NO2 comes from the town to the south-west and gathers in light winds.
bool writeWindAndPollution(const std::string& folder) {
    FILE* f = openOut(folder, "wind_pm10_hourly.csv");
    if (!f) return false;
    Random rnd(2401);
    std::fprintf(f, "Date,Direction (deg),Speed (m/s),PM10 (ug/m3),NO2 (ug/m3)\n");
    const auto towards = [](double dir, double centre, double width) {
        const double d = std::remainder(dir - centre, 360.0);
        return std::exp(-d * d / (2.0 * width * width));
    };
    for (int day = 1; day <= 31; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            const bool northEast = rnd.uniform() < 0.35;
            double dir = (northEast ? 40.0 : 220.0) + (northEast ? 30.0 : 45.0) * rnd.normal();
            dir = std::fmod(std::fmod(dir, 360.0) + 360.0, 360.0);
            const double speed = std::max(0.0, (northEast ? 4.0 : 5.0) + 2.3 * rnd.normal() +
                                                   1.2 * std::sin((hour - 9.0) / 24.0 * 2.0 * kPi));
            const bool working = hour >= 7 && hour <= 18;
            const double dust = towards(dir, 45.0, 25.0) * (working ? 1.0 : 0.35) *
                                (8.0 + 9.0 * std::min(speed, 8.0));
            const double traffic = std::exp(-std::pow(hour - 8.0, 2) / 6.0) +
                                   0.8 * std::exp(-std::pow(hour - 18.0, 2) / 8.0);
            const double pm10 = std::max(4.0, 14.0 + dust + 6.0 * traffic + 4.0 * rnd.normal());
            const double no2 = std::max(
                2.0,
                8.0 + towards(dir, 225.0, 40.0) * (10.0 + 35.0 * traffic) / (0.5 + 0.25 * speed) +
                    3.0 * rnd.normal());
            std::fprintf(f, "2024-01-%02d %02d:00:00,%.0f,%.1f,%.1f,%.1f\n", day, hour, dir, speed,
                         pm10, no2);
        }
    }
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    if (!writeWindAndPollution(folder)) return 1;
    const bool ok = writeAirQuality(folder) && writeStations(folder) && writeWind(folder) &&
                    writeWindYear(folder) && writeSpreadsheet(folder) && writeLogger(folder) &&
                    writeAnnual(folder);
    return ok ? 0 : 1;
}
