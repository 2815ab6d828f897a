#include "table/date_time.h"

#include <date/date.h>

#include <cstdio>
#include <utility>

#include "table/number.h"
#include "table/parse_error.h"

namespace table {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1000000;
constexpr std::int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;

enum class Order { YearFirst, DayFirst, MonthFirst, DayOrMonthFirst };

struct Form {
    Order order = Order::YearFirst;
    char separator = '-';
};

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads minDigits..maxDigits digits at s[i]; a longer run of digits does not fit.
bool readDigits(std::string_view s, std::size_t& i, int minDigits, int maxDigits,
                unsigned& value) {
    value = 0;
    int n = 0;
    while (i < s.size() && n < maxDigits && isDigit(s[i])) {
        value = value * 10 + static_cast<unsigned>(s[i] - '0');
        ++i;
        ++n;
    }
    return n >= minDigits && !(i < s.size() && isDigit(s[i]));
}

// The date fields of a value in the form's layout, still unordered for day/month forms:
// a and b are the two short fields, year the four-digit one.
struct DateFields {
    unsigned year = 0, a = 0, b = 0;
};

bool readDate(std::string_view s, std::size_t& i, const Form& form, DateFields& f) {
    const char sep = form.separator;
    if (form.order == Order::YearFirst) {
        return readDigits(s, i, 4, 4, f.year) && i < s.size() && s[i++] == sep &&
               readDigits(s, i, 1, 2, f.a) && i < s.size() && s[i++] == sep &&
               readDigits(s, i, 1, 2, f.b);
    }
    return readDigits(s, i, 1, 2, f.a) && i < s.size() && s[i++] == sep &&
           readDigits(s, i, 1, 2, f.b) && i < s.size() && s[i++] == sep &&
           readDigits(s, i, 4, 4, f.year);
}

// The optional time part after the date: ('T' | ' ') H[H]:MM[:SS[.f...]]. Gives
// microseconds since midnight, or -1 when the text does not fit.
std::int64_t readTime(std::string_view s, std::size_t i) {
    if (i == s.size()) return 0;
    if (s[i] != 'T' && s[i] != ' ') return -1;
    ++i;
    unsigned hour = 0, minute = 0, second = 0;
    if (!readDigits(s, i, 1, 2, hour) || i >= s.size() || s[i++] != ':' ||
        !readDigits(s, i, 2, 2, minute))
        return -1;
    std::int64_t fraction = 0;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!readDigits(s, i, 2, 2, second)) return -1;
        if (i < s.size() && s[i] == '.') {
            ++i;
            const std::size_t start = i;
            std::int64_t scale = 100000;
            while (i < s.size() && isDigit(s[i]) && i - start < 9) {
                fraction += (s[i] - '0') * scale;
                scale /= 10;
                ++i;
            }
            if (i == start) return -1;
        }
    }
    if (i != s.size() || hour > 23 || minute > 59 || second > 59) return -1;
    return ((hour * 60 + minute) * 60 + std::int64_t{second}) * kMicrosPerSecond + fraction;
}

bool civilDays(unsigned year, unsigned month, unsigned day, std::int64_t& days) {
    const date::year_month_day ymd{date::year{static_cast<int>(year)}, date::month{month},
                                   date::day{day}};
    if (!ymd.ok()) return false;
    days = date::sys_days(ymd).time_since_epoch().count();
    return true;
}

// The common "YYYY-MM-DD HH:MM:SS" / "YYYY-MM-DDTHH:MM:SS" layout, checked and read in
// one go; false when the value has another layout or is out of range.
bool fastIso(std::string_view s, std::int64_t& micros) {
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || (s[10] != ' ' && s[10] != 'T') ||
        s[13] != ':' || s[16] != ':')
        return false;
    static constexpr int kDigits[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    unsigned d[14];
    unsigned bad = 0;
    for (int k = 0; k < 14; ++k) {
        d[k] = static_cast<unsigned char>(s[kDigits[k]]) - unsigned{'0'};
        bad |= d[k] > 9;
    }
    if (bad) return false;
    const unsigned year = d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3];
    const unsigned month = d[4] * 10 + d[5], day = d[6] * 10 + d[7];
    const unsigned hour = d[8] * 10 + d[9], minute = d[10] * 10 + d[11];
    const unsigned second = d[12] * 10 + d[13];
    std::int64_t days = 0;
    if (hour > 23 || minute > 59 || second > 59 || !civilDays(year, month, day, days))
        return false;
    micros = days * kMicrosPerDay +
             ((hour * 60 + minute) * 60 + std::int64_t{second}) * kMicrosPerSecond;
    return true;
}

// One value in a form whose order is settled.
bool readValue(std::string_view s, const Form& form, std::int64_t& micros) {
    if (form.order == Order::YearFirst && form.separator == '-' && fastIso(s, micros))
        return true;
    std::size_t i = 0;
    DateFields f;
    if (!readDate(s, i, form, f)) return false;
    unsigned month = f.a, day = f.b;
    if (form.order == Order::DayFirst) std::swap(month, day);
    std::int64_t days = 0;
    if (!civilDays(f.year, month, day, days)) return false;
    const std::int64_t time = readTime(s, i);
    if (time < 0) return false;
    micros = days * kMicrosPerDay + time;
    return true;
}

std::optional<Form> inferForm(std::string_view s) {
    if (s.size() >= 5 && isDigit(s[0]) && isDigit(s[1]) && isDigit(s[2]) && isDigit(s[3]) &&
        (s[4] == '-' || s[4] == '/'))
        return Form{Order::YearFirst, s[4]};
    std::size_t i = 0;
    unsigned v = 0;
    if (!readDigits(s, i, 1, 2, v) || i >= s.size()) return std::nullopt;
    const char sep = s[i];
    if (sep == '.') return Form{Order::DayFirst, sep};
    if (sep == '/' || sep == '-') return Form{Order::DayOrMonthFirst, sep};
    return std::nullopt;
}

const char* formName(const Form& form) {
    switch (form.order) {
        case Order::YearFirst:
            return form.separator == '-' ? "YYYY-MM-DD" : "YYYY/MM/DD";
        case Order::DayFirst:
            return form.separator == '.' ? "DD.MM.YYYY"
                                         : (form.separator == '-' ? "DD-MM-YYYY" : "DD/MM/YYYY");
        case Order::MonthFirst:
            return form.separator == '-' ? "MM-DD-YYYY" : "MM/DD/YYYY";
        case Order::DayOrMonthFirst:
            return form.separator == '-' ? "DD-MM-YYYY" : "DD/MM/YYYY";
    }
    return "?";
}

std::string quoted(std::string_view s) {
    constexpr std::size_t kMax = 40;
    std::string q = "'";
    q.append(s.substr(0, kMax));
    if (s.size() > kMax) q += "...";
    return q + "'";
}

}  // namespace

std::int64_t toMicros(int year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                      unsigned second, std::int64_t micros) {
    const date::year_month_day ymd{date::year{year}, date::month{month}, date::day{day}};
    const std::int64_t days = date::sys_days(ymd).time_since_epoch().count();
    return days * kMicrosPerDay +
           ((std::int64_t{hour} * 60 + minute) * 60 + second) * kMicrosPerSecond + micros;
}

std::string formatDateTime(std::int64_t micros) {
    if (micros == kMissingTime) return {};
    std::int64_t days = micros / kMicrosPerDay;
    std::int64_t rest = micros % kMicrosPerDay;
    if (rest < 0) {
        rest += kMicrosPerDay;
        --days;
    }
    const date::year_month_day ymd{date::sys_days{date::days{days}}};
    const std::int64_t secs = rest / kMicrosPerSecond, frac = rest % kMicrosPerSecond;
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d",
                          static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                          static_cast<unsigned>(ymd.day()), static_cast<int>(secs / 3600),
                          static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
    if (frac != 0)
        n += std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), ".%06d",
                           static_cast<int>(frac));
    return std::string(buf, static_cast<std::size_t>(n));
}

std::optional<std::int64_t> parseIsoDateTime(std::string_view text) {
    text = trimBlanks(text);
    const auto form = inferForm(text);
    std::int64_t micros = 0;
    if (!form || form->order != Order::YearFirst || !readValue(text, *form, micros))
        return std::nullopt;
    return micros;
}

Column parseDateTimes(const Column& texts, const std::string& source) {
    const std::size_t n = texts.size();
    Column result = Column::missing(texts.name(), Kind::DateTimes, 0);
    result.reserve(n);
    std::vector<std::int64_t>& out = result.dateTimes();
    out.resize(n, kMissingTime);

    std::size_t first = 0;
    while (first < n && isMissingMarker(texts.text(first))) ++first;
    if (first == n) return result;

    const std::string_view sample = trimBlanks(texts.text(first));
    auto form = inferForm(sample);
    if (!form)
        throw ParseError(source, 0, "data row " + std::to_string(first + 1) + ": " +
                                        quoted(sample) + " is not a date-time");

    if (form->order == Order::DayOrMonthFirst) {
        // Settle day or month first over all values before reading any.
        bool dayFirst = false, monthFirst = false;
        for (std::size_t r = first; r < n; ++r) {
            const std::string_view s = trimBlanks(texts.text(r));
            std::size_t i = 0;
            DateFields f;
            if (isMissingMarker(s) || !readDate(s, i, *form, f)) continue;
            dayFirst |= f.a > 12;
            monthFirst |= f.b > 12;
        }
        if (dayFirst && monthFirst)
            throw ParseError(source, 0,
                             "dates with the day first and dates with the month first");
        form->order = monthFirst ? Order::MonthFirst : Order::DayFirst;
    }

    for (std::size_t r = first; r < n; ++r) {
        const std::string_view raw = texts.text(r);
        // Plain values skip the trimming and the marker check.
        if (!raw.empty() && raw.front() != ' ' && raw.back() != ' ' &&
            readValue(raw, *form, out[r]))
            continue;
        const std::string_view s = trimBlanks(raw);
        if (isMissingMarker(s)) continue;
        if (!readValue(s, *form, out[r]))
            throw ParseError(source, 0, "data row " + std::to_string(r + 1) + ": " +
                                            quoted(s) + " is not a date-time of the form " +
                                            formName(*form));
    }
    return result;
}

}  // namespace table
