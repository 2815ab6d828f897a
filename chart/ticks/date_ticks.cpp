/*
 * Picks date-time tick positions and labels for an axis measured in seconds. prepare clips the
 * view to years 1..9999 and takes the first rule in the ascending majorRules list whose rough size
 * fits the allowed interval count. It then steps back to finer rules while fewer than two ticks
 * would show. place turns a Rule into positions, and minorRule names the finer rule used for minor
 * ticks. Labels depend only on the ticks: chooseFormat reads their smallest gap and their
 * alignment to midnight, month starts and year starts to pick one Level per axis, and offsetText
 * supplies the year or date the labels leave out.
 */
#include "chart/ticks/date_ticks.h"

#include <date/date.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>

#include "chart/ticks/nice_steps.h"

namespace chart {
namespace {

using ticks_detail::Step;

constexpr double kDay = 86400.0;
constexpr double kWeek = 7 * kDay;
// Calendar maths covers years 1..9999; views are cut to that range.
const double kMinT = -62135596800.0;  // 0001-01-01 00:00:00
const double kMaxT = 253402300799.0;  // 9999-12-31 23:59:59
// 1970-01-05 was a Monday: weeks start there.
constexpr double kFirstMonday = 4 * kDay;

enum class Unit { Fixed, Week, MonthDays, Month, Year };

// One way of placing ticks: a fixed step in seconds, every `count` weeks, months or years, or
// the days 1, 8, 15 and 22 of each month.
struct Rule {
    Unit unit;
    Step fixed;     // Unit::Fixed
    int count = 1;  // weeks, months or years per tick
    // Rough length of one interval, used only to compare rules with the span and with each other.
    // A month counts as 365.2425 / 12 = 30.436875 days, and the days 1, 8, 15, 22 count as about a
    // week apart.
    double approxSeconds() const {
        switch (unit) {
            case Unit::Fixed:
                return fixed.value();
            case Unit::Week:
                return count * kWeek;
            case Unit::MonthDays:
                return kWeek;
            case Unit::Month:
                return count * 30.436875 * kDay;
            case Unit::Year:
                return count * 365.2425 * kDay;
        }
        return 1.0;
    }
};

Rule fixedRule(double mantissa, int exponent) {
    return {Unit::Fixed, {mantissa, exponent}, 1};
}
Rule seconds(double s) {
    return fixedRule(s, 0);
}

// Ordered from finest to coarsest by approxSeconds: 1 ms through 2 days, then 1 and 2 weeks, 1 to
// 6 months and 1 to 5000 years. prepare depends on this order when it walks up and then back down.
// Each month count divides 12, so place can align month ticks to January.
const std::vector<Rule>& majorRules() {
    static const std::vector<Rule> rules = [] {
        std::vector<Rule> r;
        for (int e = -3; e < 0; ++e)
            for (double m : {1.0, 2.0, 5.0}) r.push_back(fixedRule(m, e));
        for (double s : {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 10800,
                         21600, 43200, 86400, 172800})
            r.push_back(seconds(s));
        r.push_back({Unit::Week, {}, 1});
        r.push_back({Unit::Week, {}, 2});
        for (int m : {1, 2, 3, 6}) r.push_back({Unit::Month, {}, m});
        for (int y : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000})
            r.push_back({Unit::Year, {}, y});
        return r;
    }();
    return rules;
}

// The next finer natural unit, about 4 to 6 minor ticks per major interval.
std::optional<Rule> minorRule(const Rule& major) {
    switch (major.unit) {
        case Unit::Fixed: {
            const Step s = major.fixed;
            // Sub-second steps move one place down the 1, 2, 5 ladder: 0.01 s gets 0.002 s (5 per
            // major), 0.02 s gets 0.005 s (4) and 0.05 s gets 0.01 s (5).
            if (s.exponent < 0)
                return s.mantissa == 2.0
                           ? fixedRule(5.0, s.exponent - 1)
                           : fixedRule(s.mantissa == 1.0 ? 2.0 : 1.0,
                                       s.mantissa == 1.0 ? s.exponent - 1 : s.exponent);
            static const std::vector<std::pair<double, double>> pairs = {
                {1, 0.2},      {2, 0.5},       {5, 1},         {10, 2},        {15, 5},
                {30, 10},      {60, 15},       {120, 30},      {300, 60},      {600, 120},
                {900, 300},    {1800, 600},    {3600, 900},    {7200, 1800},   {10800, 3600},
                {21600, 3600}, {43200, 10800}, {86400, 21600}, {172800, 43200}};
            // Whole-second steps look up their minor step, and minors under a second are written
            // as tenths, so 0.2 becomes {2, -1}. A mantissa not in the table gets no minor ticks.
            for (const auto& [maj, min] : pairs)
                if (s.mantissa == maj) {
                    if (min < 1.0) return fixedRule(min * 10.0, -1);
                    return seconds(min);
                }
            return std::nullopt;
        }
        case Unit::Week:
            return major.count == 1 ? seconds(kDay) : Rule{Unit::Week, {}, 1};
        case Unit::MonthDays:
            return seconds(kDay);
        case Unit::Month:
            // A one-month major gets the days 1, 8, 15 and 22 as minors. Two, three or six months
            // get every month.
            return major.count == 1 ? Rule{Unit::MonthDays, {}, 1} : Rule{Unit::Month, {}, 1};
        // One year splits into quarters and two years into halves. Longer counts use the table, so
        // 5000 years gets 1000, and an unlisted count gets nothing.
        case Unit::Year:
            if (major.count == 1) return Rule{Unit::Month, {}, 3};
            if (major.count == 2) return Rule{Unit::Month, {}, 6};
            {
                static const std::vector<std::pair<int, int>> years = {
                    {5, 1},    {10, 2},    {20, 5},     {50, 10},    {100, 20},
                    {200, 50}, {500, 100}, {1000, 200}, {2000, 500}, {5000, 1000}};
                for (const auto& [maj, min] : years)
                    if (major.count == maj) return Rule{Unit::Year, {}, min};
            }
            return std::nullopt;
    }
    return std::nullopt;
}

double toSeconds(date::sys_days d) {
    return static_cast<double>(d.time_since_epoch().count()) * kDay;
}

// Floors the day number, so -1 s falls on the day before the epoch, not on the epoch day.
date::year_month_day civil(double t) {
    return date::year_month_day{date::sys_days{date::days{static_cast<int>(std::floor(t / kDay))}}};
}

// Ticks of one rule inside [lo, hi] (already cut to the calendar range), at most `cap`.
std::vector<double> place(const Rule& rule, double lo, double hi, int cap) {
    std::vector<double> out;
    switch (rule.unit) {
        case Unit::Fixed:
            return ticks_detail::multiplesIn(lo, hi, rule.fixed, cap);
        case Unit::Week: {
            // Shifts the view by kFirstMonday, takes multiples and shifts back, so every week tick
            // is a Monday midnight. Two-week ticks fall on every other Monday counted from
            // kFirstMonday.
            const Step step{static_cast<double>(rule.count) * kWeek, 0};
            for (double t :
                 ticks_detail::multiplesIn(lo - kFirstMonday, hi - kFirstMonday, step, cap))
                out.push_back(t + kFirstMonday);
            return out;
        }
        case Unit::MonthDays:
        case Unit::Month: {
            const auto ymd = civil(lo);
            // Months counted from January of year 0, so May of year Y is 12Y + 4.
            int index = static_cast<int>(ymd.year()) * 12 +
                        static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
            if (rule.unit == Unit::Month)  // years start at 1, so index > 0
                index = (index + rule.count - 1) / rule.count * rule.count;
            // Walks forward from the month that holds lo. The loop ends only by return, once a
            // tick passes hi or cap ticks are taken. Days before lo in the first month are
            // skipped.
            for (;; index += (rule.unit == Unit::Month ? rule.count : 1)) {
                const date::year_month ym{date::year{index / 12},
                                          date::month{static_cast<unsigned>(index % 12 + 1)}};
                const std::vector<unsigned> days = rule.unit == Unit::Month
                                                       ? std::vector<unsigned>{1}
                                                       : std::vector<unsigned>{1, 8, 15, 22};
                for (unsigned d : days) {
                    const double t = toSeconds(date::sys_days{ym / date::day{d}});
                    if (t > hi || static_cast<int>(out.size()) >= cap) return out;
                    if (t >= lo) out.push_back(t);
                }
            }
        }
        case Unit::Year: {
            // The first multiple of count at or after the year of lo: a start in year 23 with
            // 5-year ticks gives 25. January 1 is still checked against lo and hi, and year 9999
            // ends the loop.
            const int y0 = static_cast<int>(civil(lo).year());
            int y = (y0 + rule.count - 1) / rule.count * rule.count;
            if (y < y0) y += rule.count;
            for (; y <= 9999 && static_cast<int>(out.size()) < cap; y += rule.count) {
                if (y < 1) continue;
                const double t = toSeconds(date::sys_days{date::year{y} / 1 / 1});
                if (t > hi) break;
                if (t >= lo) out.push_back(t);
            }
            return out;
        }
    }
    return out;
}

// The clipped, ordered view with its interval count and major rule, built by prepare so that ticks
// and minorTicks choose the same rule.
struct View {
    double lo, hi;
    int intervals;
    Rule rule;
};

bool prepare(Interval view, double axisLengthIn, double minSpacingIn, View& v) {
    v.lo = std::max(std::min(view.lo, view.hi), kMinT);
    v.hi = std::min(std::max(view.lo, view.hi), kMaxT);
    if (!(v.lo <= v.hi))  // also NaN
        return false;
    v.intervals = ticks_detail::maxIntervals(axisLengthIn, minSpacingIn);
    const double span = v.hi - v.lo;
    // Example: a 3-day span with 8 allowed intervals passes 6 hours (12 intervals) and stops at 12
    // hours (6). The step-down loop asks place for at most 3 ticks, which is enough to tell
    // whether two fit.
    const auto& rules = majorRules();
    std::size_t i = 0;
    while (i + 1 < rules.size() && span / rules[i].approxSeconds() > v.intervals) ++i;
    // Finer units where the view falls between two ticks of the chosen one.
    while (i > 0 && v.lo < v.hi && place(rules[i], v.lo, v.hi, 3).size() < 2) --i;
    v.rule = rules[i];
    return true;
}

// ---- labels ----------------------------------------------------------------------------------

enum class Level { Year, Month, Day, DayTime, Minute, Second, SubSecond };

struct Parts {
    date::year_month_day ymd;
    std::int64_t microsOfDay;
};

// Works in whole microseconds with integers so that labels see no floating-point drift. A negative
// remainder borrows a day, so -1 s gives the previous day with 86399 s elapsed in it.
Parts split(double t) {
    const auto us = static_cast<std::int64_t>(std::llround(t * 1e6));
    const std::int64_t dayUs = 86400LL * 1000000LL;
    std::int64_t days = us / dayUs;
    std::int64_t rest = us % dayUs;
    if (rest < 0) {
        rest += dayUs;
        --days;
    }
    return {date::year_month_day{date::sys_days{date::days{days}}}, rest};
}

const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString monthDay(const Parts& p) {
    return QString::asprintf("%s %02u", kMonthNames[static_cast<unsigned>(p.ymd.month()) - 1],
                             static_cast<unsigned>(p.ymd.day()));
}

// The fraction is the first `decimals` digits of the six-digit microsecond field, cut rather than
// rounded: 0.125 s with two decimals gives .12.
QString timeText(const Parts& p, bool withSeconds, int decimals) {
    const std::int64_t s = p.microsOfDay / 1000000;
    QString out =
        QString::asprintf("%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60));
    if (withSeconds || decimals > 0) out += QString::asprintf(":%02d", static_cast<int>(s % 60));
    if (decimals > 0) {
        const std::int64_t frac = p.microsOfDay % 1000000;
        out += QLatin1Char('.') + QString::asprintf("%06d", static_cast<int>(frac)).left(decimals);
    }
    return out;
}

// valid stays false when no tick lies in the calendar range. Every label is then empty and
// offsetText returns nothing.
struct DateFormat {
    Level level = Level::Day;
    int decimals = 0;
    bool valid = false;
};

bool inRange(double t) {
    return std::isfinite(t) && t >= kMinT && t <= kMaxT;
}

// The flags are chained: first needs midnight, and jan1 needs first. Each stays true only while
// every in-range tick meets it and the looser ones too. spacing is the smallest positive gap
// between consecutive in-range ticks, and only rising steps count.
DateFormat chooseFormat(const std::vector<double>& ticks) {
    DateFormat f;
    double spacing = 0.0, prev = 0.0;
    bool havePrev = false;
    bool jan1 = true, first = true, midnight = true, minute = true, second = true;
    for (double t : ticks) {
        if (!inRange(t)) continue;
        f.valid = true;
        const Parts p = split(t);
        midnight = midnight && p.microsOfDay == 0;
        first = first && midnight && p.ymd.day() == date::day{1};
        jan1 = jan1 && first && p.ymd.month() == date::January;
        minute = minute && p.microsOfDay % 60000000 == 0;
        second = second && p.microsOfDay % 1000000 == 0;
        if (havePrev && t > prev && (spacing == 0.0 || t - prev < spacing)) spacing = t - prev;
        prev = t;
        havePrev = true;
    }
    if (!f.valid) return f;
    // A lone tick says as much as its alignment allows.
    if (spacing == 0.0)
        spacing = jan1       ? 366 * kDay
                  : first    ? 31 * kDay
                  : midnight ? kDay
                  : minute   ? 60
                  : second   ? 1
                             : 0.001;

    // Levels are tried from coarsest to finest. Year needs gaps of at least 360 days between
    // January 1 ticks, and Month needs at least 28 days between first-of-month ticks. The 0.999
    // factors let gaps that are slightly short after rounding still qualify.
    if (spacing >= 360 * kDay && jan1)
        f.level = Level::Year;
    else if (spacing >= 28 * kDay && first)
        f.level = Level::Month;
    else if (spacing >= 0.999 * kDay)
        f.level = midnight ? Level::Day : Level::DayTime;
    else if (spacing >= 60.0 && minute)
        f.level = Level::Minute;
    else if (spacing >= 1.0 && second)
        f.level = Level::Second;
    else {
        f.level = Level::SubSecond;
        // Example: ticks 0.25 s apart start at one decimal, since 0.25 * 10 >= 0.999. A tick at
        // .25 s is not a multiple of 100000 µs, which raises the count to two.
        f.decimals = 1;
        while (f.decimals < 6 && spacing * std::pow(10.0, f.decimals) < 0.999) ++f.decimals;
        // Ticks off the step grid need their own digits, e.g. 0.25 s apart but at .125.
        for (double t : ticks)
            if (inRange(t))
                while (f.decimals < 6 && split(t).microsOfDay % static_cast<std::int64_t>(std::pow(
                                                                    10.0, 6 - f.decimals)) !=
                                             0)
                    ++f.decimals;
    }
    return f;
}

bool sameDay(const std::vector<double>& ticks) {
    bool any = false;
    date::year_month_day d{};
    for (double t : ticks)
        if (inRange(t)) {
            const auto ymd = split(t).ymd;
            if (any && ymd != d) return false;
            d = ymd;
            any = true;
        }
    return true;
}

}  // namespace

std::vector<double> DateLocator::ticks(Interval view, double axisLengthIn,
                                       double minSpacingIn) const {
    View v;
    if (!prepare(view, axisLengthIn, minSpacingIn, v)) return {};
    if (v.lo == v.hi) return {v.lo};
    return place(v.rule, v.lo, v.hi, v.intervals + 2);
}

std::vector<double> DateLocator::minorTicks(Interval view, double axisLengthIn,
                                            double minSpacingIn) const {
    View v;
    if (!prepare(view, axisLengthIn, minSpacingIn, v) || v.lo == v.hi) return {};
    const auto minor = minorRule(v.rule);
    if (!minor) return {};
    const std::vector<double> major = place(v.rule, v.lo, v.hi, v.intervals + 2);
    // Allows for partial intervals at both ends: a one-month major with the days 1, 8, 15 and 22
    // as minors gives ceil(30.436875 / 7) + 2 = 7 per major.
    const double perMajor = std::ceil(v.rule.approxSeconds() / minor->approxSeconds()) + 2;
    std::vector<double> all =
        place(*minor, v.lo, v.hi, static_cast<int>((v.intervals + 2) * perMajor));
    std::vector<double> out;
    out.reserve(all.size());
    // Both lists come from place in ascending order, as set_difference needs. A minor position
    // equal to a major one is dropped.
    std::set_difference(all.begin(), all.end(), major.begin(), major.end(),
                        std::back_inserter(out));
    return out;
}

std::vector<QString> DateFormatter::labels(const std::vector<double>& ticks) const {
    const DateFormat f = chooseFormat(ticks);
    // Once the ticks span more than one day, sub-day labels show the month and day at each
    // midnight.
    const bool manyDays = !sameDay(ticks);
    std::vector<QString> out;
    out.reserve(ticks.size());
    for (double t : ticks) {
        if (!inRange(t)) {
            out.emplace_back();
            continue;
        }
        const Parts p = split(t);
        switch (f.level) {
            case Level::Year:
                out.push_back(QString::number(static_cast<int>(p.ymd.year())));
                break;
            case Level::Month:
                out.push_back(QString::asprintf(
                    "%s %d", kMonthNames[static_cast<unsigned>(p.ymd.month()) - 1],
                    static_cast<int>(p.ymd.year())));
                break;
            case Level::Day:
                out.push_back(monthDay(p));
                break;
            case Level::DayTime:
                out.push_back(monthDay(p) + QLatin1Char(' ') +
                              timeText(p, p.microsOfDay % 60000000 != 0, 0));
                break;
            case Level::Minute:
            case Level::Second:
            case Level::SubSecond:
                // A tick at midnight on an axis spanning days names the day instead.
                if (manyDays && p.microsOfDay == 0)
                    out.push_back(monthDay(p));
                else
                    out.push_back(timeText(p, f.level != Level::Minute,
                                           f.level == Level::SubSecond ? f.decimals : 0));
                break;
        }
    }
    return out;
}

QString DateFormatter::offsetText(const std::vector<double>& ticks) const {
    const DateFormat f = chooseFormat(ticks);
    // Year and Month labels already carry the year, so they need no offset.
    if (!f.valid || f.level == Level::Year || f.level == Level::Month) return {};
    int y0 = 0, y1 = 0;
    bool any = false;
    Parts firstTick{};
    for (double t : ticks)
        if (inRange(t)) {
            const Parts p = split(t);
            const int y = static_cast<int>(p.ymd.year());
            if (!any) firstTick = p;
            y0 = any ? std::min(y0, y) : y;
            y1 = any ? std::max(y1, y) : y;
            any = true;
        }
    // Time-only levels within one day get the first tick's date as YYYY-MM-DD. Day and DayTime
    // labels lack only the year, so they get the single year or a first-last range.
    if (f.level != Level::Day && f.level != Level::DayTime && sameDay(ticks))
        return QString::asprintf("%04d-%02u-%02u", y0, static_cast<unsigned>(firstTick.ymd.month()),
                                 static_cast<unsigned>(firstTick.ymd.day()));
    if (y0 == y1) return QString::number(y0);
    return QString::number(y0) + QLatin1Char('-') + QString::number(y1);
}

}  // namespace chart
