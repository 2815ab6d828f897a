#include "table/date_time.h"

#include <date/date.h>

#include <chrono>
#include <cstdio>
#include <utility>

#include "table/number.h"
#include "table/parse_error.h"

namespace table {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1000000;
constexpr std::int64_t kMicrosPerMinute = 60 * kMicrosPerSecond;
constexpr std::int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;

// How the date part of a value is laid out.
enum class Layout {
    YearFirst,   // YYYY-MM-DD, YYYY/MM/DD
    DayFirst,    // DD.MM.YYYY, DD/MM/YYYY, DD-MM-YYYY
    MonthFirst,  // MM/DD/YYYY, MM-DD-YYYY
    DayOrMonth,  // DD/MM/YYYY or MM/DD/YYYY (or with '-'), until the column settles it
    DayName,     // 5 Mar 2024, 05-Mar-2024, 5/March/2024
    NameDay,     // Mar 5, 2024; March 5 2024
    Compact,     // 20240305, then optionally T1300, " 1300", 1300 or with seconds
    Year,        // 2024
};

// One form per column, taken from its first value.
struct Form {
    Layout layout = Layout::YearFirst;
    char separator = '-';  // between the date fields
    bool clock12 = false;  // the time has AM or PM
    bool zone = false;     // the value ends in a UTC offset or Z
};

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Reads minDigits..maxDigits digits at s[i]; a longer run of digits does not fit.
bool readDigits(std::string_view s, std::size_t& i, int minDigits, int maxDigits, unsigned& value) {
    value = 0;
    int n = 0;
    while (i < s.size() && n < maxDigits && isDigit(s[i])) {
        value = value * 10 + static_cast<unsigned>(s[i] - '0');
        ++i;
        ++n;
    }
    return n >= minDigits && !(i < s.size() && isDigit(s[i]));
}

// Exactly `n` digits at s[i], whatever follows.
bool readFixed(std::string_view s, std::size_t& i, int n, unsigned& value) {
    value = 0;
    for (int k = 0; k < n; ++k, ++i) {
        if (i >= s.size() || !isDigit(s[i])) return false;
        value = value * 10 + static_cast<unsigned>(s[i] - '0');
    }
    return true;
}

std::size_t digitRun(std::string_view s, std::size_t i) {
    std::size_t n = 0;
    while (i + n < s.size() && isDigit(s[i + n])) ++n;
    return n;
}

constexpr const char* kMonthNames[12] = {"january",   "february", "march",    "april",
                                         "may",       "june",     "july",     "august",
                                         "september", "october",  "november", "december"};

// An English month name at s[i], full or its first three letters, any case: 1..12.
bool readMonthName(std::string_view s, std::size_t& i, unsigned& month) {
    std::size_t n = 0;
    while (i + n < s.size() && isLetter(s[i + n])) ++n;
    if (n < 3) return false;
    for (unsigned m = 0; m < 12; ++m) {
        const std::string_view name = kMonthNames[m];
        if (n != 3 && n != name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < n && same; ++k) same = lower(s[i + k]) == name[k];
        if (same) {
            month = m + 1;
            i += n;
            return true;
        }
    }
    return false;
}

// The date fields of a value in the form's layout, in file order: for numeric day/month
// layouts `a` and `b` are the first and the second short field.
struct DateFields {
    unsigned year = 0, a = 0, b = 0;
};

bool readDate(std::string_view s, std::size_t& i, const Form& form, DateFields& f) {
    const char sep = form.separator;
    const auto separator = [&] { return i < s.size() && s[i++] == sep; };
    switch (form.layout) {
        case Layout::YearFirst:
            return readDigits(s, i, 4, 4, f.year) && separator() && readDigits(s, i, 1, 2, f.a) &&
                   separator() && readDigits(s, i, 1, 2, f.b);
        case Layout::DayFirst:
        case Layout::MonthFirst:
        case Layout::DayOrMonth:
            return readDigits(s, i, 1, 2, f.a) && separator() && readDigits(s, i, 1, 2, f.b) &&
                   separator() && readDigits(s, i, 4, 4, f.year);
        case Layout::DayName:
            return readDigits(s, i, 1, 2, f.a) && separator() && readMonthName(s, i, f.b) &&
                   separator() && readDigits(s, i, 4, 4, f.year);
        case Layout::NameDay: {
            if (!readMonthName(s, i, f.a) || !separator() || !readDigits(s, i, 1, 2, f.b))
                return false;
            // "Mar 5, 2024", "Mar 5,2024", "Mar 5 2024"
            if (i < s.size() && s[i] == ',') {
                ++i;
                if (i < s.size() && s[i] == ' ') ++i;
            } else if (!separator()) {
                return false;
            }
            return readDigits(s, i, 4, 4, f.year);
        }
        case Layout::Compact:
            return readFixed(s, i, 4, f.year) && readFixed(s, i, 2, f.a) && readFixed(s, i, 2, f.b);
        case Layout::Year:
            f.a = f.b = 1;
            return readDigits(s, i, 4, 4, f.year) && f.year >= 1000;
    }
    return false;
}

// Month and day of the fields in a settled layout.
void monthAndDay(const Form& form, const DateFields& f, unsigned& month, unsigned& day) {
    const bool dayFirst = form.layout == Layout::DayFirst || form.layout == Layout::DayName;
    month = dayFirst ? f.b : f.a;
    day = dayFirst ? f.a : f.b;
}

// The time part after the date, as read from one value.
struct Clock {
    std::int64_t micros = 0;  // since midnight, in the value's own zone
    std::int64_t offset = 0;  // of that zone from UTC
    bool clock12 = false;
    bool zone = false;
};

// [('T' | ' ') H[H]:MM[:SS[.f...]] [' '] [AM|PM] [' '] [Z | ±HH[[:]MM]]] to the end of the
// text. A compact date may also be followed by HHMM[SS], directly or after 'T' or ' '.
bool readClock(std::string_view s, std::size_t i, bool compact, Clock& c) {
    if (i == s.size()) return true;
    if (s[i] == 'T' || s[i] == ' ') {
        ++i;
    } else if (!compact) {
        return false;
    }
    unsigned hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    const std::size_t run = digitRun(s, i);
    if (compact && (run == 4 || run == 6)) {
        readFixed(s, i, 2, hour);
        readFixed(s, i, 2, minute);
        if (run == 6) readFixed(s, i, 2, second);
    } else {
        if (!readDigits(s, i, 1, 2, hour) || i >= s.size() || s[i++] != ':' ||
            !readDigits(s, i, 2, 2, minute))
            return false;
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!readDigits(s, i, 2, 2, second)) return false;
            if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
                ++i;
                const std::size_t start = i;
                std::int64_t scale = 100000;
                // Kept to the microsecond; further digits are read and dropped.
                while (i < s.size() && isDigit(s[i])) {
                    fraction += (s[i] - '0') * scale;
                    scale /= 10;
                    ++i;
                }
                if (i == start) return false;
            }
        }
    }
    // AM / PM, any case, right after the time or after one blank.
    std::size_t j = i < s.size() && s[i] == ' ' ? i + 1 : i;
    if (j + 1 < s.size() && (lower(s[j]) == 'a' || lower(s[j]) == 'p') && lower(s[j + 1]) == 'm' &&
        (j + 2 == s.size() || !isLetter(s[j + 2]))) {
        if (hour < 1 || hour > 12) return false;
        hour = hour % 12 + (lower(s[j]) == 'p' ? 12 : 0);
        c.clock12 = true;
        i = j + 2;
    }
    // A zone: Z, or an offset of hours with or without minutes.
    j = i < s.size() && s[i] == ' ' ? i + 1 : i;
    if (j < s.size() && (s[j] == 'Z' || s[j] == 'z') && j + 1 == s.size()) {
        c.zone = true;
        i = j + 1;
    } else if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
        const bool west = s[j] == '-';
        i = j + 1;
        unsigned zh = 0, zm = 0;
        if (!readFixed(s, i, 2, zh)) return false;
        if (i < s.size() && s[i] == ':') ++i;
        if (i < s.size() && !readFixed(s, i, 2, zm)) return false;
        if (zh > 23 || zm > 59) return false;
        c.zone = true;
        c.offset = (west ? -1 : 1) * std::int64_t{zh * 60 + zm} * kMicrosPerMinute;
    }
    if (i != s.size() || hour > 23 || minute > 59 || second > 59) return false;
    c.micros = ((hour * 60 + minute) * 60 + std::int64_t{second}) * kMicrosPerSecond + fraction;
    return true;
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
    if (hour > 23 || minute > 59 || second > 59 || !civilDays(year, month, day, days)) return false;
    micros = days * kMicrosPerDay +
             ((hour * 60 + minute) * 60 + std::int64_t{second}) * kMicrosPerSecond;
    return true;
}

// One value in its parts; the clock tells whether it had AM/PM and a zone. Kept out of line:
// inlined into readValue it made the ISO fast path there four times slower.
[[gnu::noinline]] bool readParts(std::string_view s, const Form& form, std::int64_t& micros,
                                 Clock& clock) {
    std::size_t i = 0;
    DateFields f;
    if (!readDate(s, i, form, f)) return false;
    unsigned month = 0, day = 0;
    monthAndDay(form, f, month, day);
    std::int64_t days = 0;
    if (!civilDays(f.year, month, day, days)) return false;
    if (form.layout == Layout::Year ? i != s.size()
                                    : !readClock(s, i, form.layout == Layout::Compact, clock))
        return false;
    // Wall time in a zone ahead of UTC is that much later than UTC.
    micros = days * kMicrosPerDay + clock.micros - clock.offset;
    return true;
}

// One value in a form whose order is settled; it must have AM/PM and a zone exactly when
// the form has them.
bool readValue(std::string_view s, const Form& form, std::int64_t& micros) {
    if (form.layout == Layout::YearFirst && form.separator == '-' && !form.zone && !form.clock12 &&
        fastIso(s, micros))
        return true;
    Clock clock;
    return readParts(s, form, micros, clock) && clock.clock12 == form.clock12 &&
           clock.zone == form.zone;
}

// The layout of a value, without its AM/PM and zone (see inferForm).
std::optional<Form> inferLayout(std::string_view s) {
    const std::size_t digits = digitRun(s, 0);
    const char next = digits < s.size() ? s[digits] : '\0';
    if (digits == 4 && (next == '-' || next == '/')) return Form{Layout::YearFirst, next};
    if (digits == 4 && next == '\0') return Form{Layout::Year, ' '};
    if ((digits == 8 && (next == '\0' || next == 'T' || next == ' ')) || digits == 12 ||
        digits == 14)
        return Form{Layout::Compact, ' '};
    if (digits == 1 || digits == 2) {
        if (next == '.') return Form{Layout::DayFirst, next};
        if (next == '/' || next == '-' || next == ' ') {
            if (digits + 1 < s.size() && isLetter(s[digits + 1]))
                return Form{Layout::DayName, next};
            if (next != ' ') return Form{Layout::DayOrMonth, next};
        }
        return std::nullopt;
    }
    if (digits == 0 && !s.empty() && isLetter(s[0])) {
        std::size_t i = 0;
        unsigned month = 0;
        if (readMonthName(s, i, month) && i < s.size() && (s[i] == ' ' || s[i] == '-'))
            return Form{Layout::NameDay, s[i]};
    }
    return std::nullopt;
}

// The form of a column from its first value: its layout, and whether it has AM/PM and a
// zone. A day/month order the value cannot settle is read as month first for the parts.
std::optional<Form> inferForm(std::string_view s) {
    auto form = inferLayout(s);
    if (!form) return std::nullopt;
    Form probe = *form;
    if (probe.layout == Layout::DayOrMonth) {
        std::size_t i = 0;
        DateFields f;
        if (!readDate(s, i, probe, f)) return form;  // reported when the value is read
        probe.layout = f.a > 12 ? Layout::DayFirst : Layout::MonthFirst;
    }
    std::int64_t micros = 0;
    Clock clock;
    if (readParts(s, probe, micros, clock)) {
        form->clock12 = clock.clock12;
        form->zone = clock.zone;
    }
    return form;
}

std::string formName(const Form& form) {
    std::string name;
    const std::string sep(1, form.separator);
    switch (form.layout) {
        case Layout::YearFirst:
            name = "YYYY" + sep + "MM" + sep + "DD";
            break;
        case Layout::DayFirst:
        case Layout::DayOrMonth:
            name = "DD" + sep + "MM" + sep + "YYYY";
            break;
        case Layout::MonthFirst:
            name = "MM" + sep + "DD" + sep + "YYYY";
            break;
        case Layout::DayName:
            name = "DD" + sep + "Mon" + sep + "YYYY";
            break;
        case Layout::NameDay:
            name = "Mon" + sep + "DD, YYYY";
            break;
        case Layout::Compact:
            name = "YYYYMMDD";
            break;
        case Layout::Year:
            return "YYYY (a year from 1000 to 9999)";
    }
    if (form.clock12) name += " with a 12-hour time and AM/PM";
    if (form.zone) name += form.clock12 ? " and a zone" : " with a time and a zone";
    return name;
}

std::string quoted(std::string_view s) {
    constexpr std::size_t kMax = 40;
    std::string q = "'";
    q.append(s.substr(0, kMax));
    if (s.size() > kMax) q += "...";
    return q + "'";
}

std::string spokenDate(std::int64_t micros) {
    const date::year_month_day ymd{date::floor<date::days>(
        date::sys_time<std::chrono::microseconds>(std::chrono::microseconds(micros)))};
    std::string name = kMonthNames[static_cast<unsigned>(ymd.month()) - 1];
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return std::to_string(static_cast<unsigned>(ymd.day())) + " " + name + " " +
           std::to_string(static_cast<int>(ymd.year()));
}

// Settles a DayOrMonth form over all values: a first field above 12 means day first, a
// second field above 12 month first. When no value decides, the slash form is read month
// first and the dash form day first, and `note` (if given) says so with an example.
void settleOrder(const Column& texts, std::size_t first, Form& form, const std::string& source,
                 std::string* note) {
    bool dayFirst = false, monthFirst = false;
    std::size_t example = texts.size();
    for (std::size_t r = first; r < texts.size(); ++r) {
        const std::string_view s = trimBlanks(texts.text(r));
        std::size_t i = 0;
        DateFields f;
        if (isMissingMarker(s) || !readDate(s, i, form, f)) continue;
        dayFirst |= f.a > 12;
        monthFirst |= f.b > 12;
        if (example == texts.size() && f.a != f.b) example = r;
    }
    if (dayFirst && monthFirst)
        throw ParseError(source, 0, "dates with the day first and dates with the month first");
    if (dayFirst || monthFirst) {
        form.layout = dayFirst ? Layout::DayFirst : Layout::MonthFirst;
        return;
    }
    form.layout = form.separator == '/' ? Layout::MonthFirst : Layout::DayFirst;
    // Values whose day and month are the same read alike either way.
    std::int64_t micros = 0;
    const std::string_view sample =
        example < texts.size() ? trimBlanks(texts.text(example)) : std::string_view();
    if (note && !sample.empty() && readValue(sample, form, micros)) {
        *note = source + ": no value tells the day from the month; read " +
                (form.layout == Layout::MonthFirst ? "month first" : "day first") + ", so " +
                quoted(sample) + " is " + spokenDate(micros);
    }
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

CalendarTime calendarTime(std::int64_t micros) {
    std::int64_t days = micros / kMicrosPerDay;
    std::int64_t rest = micros % kMicrosPerDay;
    if (rest < 0) {
        rest += kMicrosPerDay;
        --days;
    }
    const date::sys_days day{date::days{days}};
    const date::year_month_day ymd{day};
    const std::int64_t secs = rest / kMicrosPerSecond;
    CalendarTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<unsigned>(ymd.month());
    t.day = static_cast<unsigned>(ymd.day());
    t.hour = static_cast<unsigned>(secs / 3600);
    t.minute = static_cast<unsigned>(secs / 60 % 60);
    t.second = static_cast<unsigned>(secs % 60);
    t.weekday = date::weekday{day}.iso_encoding() - 1;
    return t;
}

bool readPlainDateTime(std::string_view text, std::int64_t& micros) {
    return fastIso(text, micros);
}

std::optional<std::int64_t> parseIsoDateTime(std::string_view text) {
    text = trimBlanks(text);
    const auto form = inferForm(text);
    std::int64_t micros = 0;
    if (!form || form->layout != Layout::YearFirst || !readValue(text, *form, micros))
        return std::nullopt;
    return micros;
}

Column parseDateTimes(const Column& texts, const std::string& source, std::string* note) {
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
        throw ParseError(source, 0,
                         "data row " + std::to_string(first + 1) + ": " + quoted(sample) +
                             " is not a date-time");
    if (form->layout == Layout::DayOrMonth) settleOrder(texts, first, *form, source, note);

    for (std::size_t r = first; r < n; ++r) {
        const std::string_view raw = texts.text(r);
        // Plain values skip the trimming and the marker check.
        if (!raw.empty() && raw.front() != ' ' && raw.back() != ' ' &&
            readValue(raw, *form, out[r]))
            continue;
        const std::string_view s = trimBlanks(raw);
        if (isMissingMarker(s)) continue;
        if (!readValue(s, *form, out[r]))
            throw ParseError(source, 0,
                             "data row " + std::to_string(r + 1) + ": " + quoted(s) +
                                 " is not a date-time of the form " + formName(*form));
    }
    return result;
}

}  // namespace table
