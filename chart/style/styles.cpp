/*
 * Reads line, patch and text styles out of an option bag and parses the texts some options hold:
 * dash, marker, font weight and alignment. Each ...From function take()s the options it knows, so
 * they leave the bag and only unknown ones remain; a wrong kind or value throws OptionError. The
 * default font weight is process-wide state that Theme::current copies when it is called.
 */
#include "chart/style/styles.h"

#include <atomic>

#include "chart/errors.h"

namespace chart {

namespace {
// Held as an int in an atomic so setDefaultFontWeight and defaultFontWeight may run on different
// threads without a data race.
std::atomic<int> g_defaultWeight{static_cast<int>(FontWeight::Normal)};
}

// Other fields keep their TextStyle defaults.
TextStyle textStyle(double sizePt, std::optional<FontWeight> weight) {
    TextStyle s;
    s.sizePt = sizePt;
    s.weight = weight;
    return s;
}

Dash parseDash(const QString& text) {
    // Trimmed and lower-cased, so " Dashed " reads as Dashed; an empty text means no line.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("-") || t == QLatin1String("solid")) return Dash::Solid;
    if (t == QLatin1String("--") || t == QLatin1String("dashed")) return Dash::Dashed;
    if (t == QLatin1String("-.") || t == QLatin1String("dashdot")) return Dash::DashDot;
    if (t == QLatin1String(":") || t == QLatin1String("dotted")) return Dash::Dotted;
    if (t.isEmpty() || t == QLatin1String("none") || t == QLatin1String(" ")) return Dash::None;
    throw OptionError("Invalid line style '" + text.toStdString() + "'");
}

Marker parseMarker(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.toLower() == QLatin1String("none")) return Marker::None;
    // Single-character codes are case-sensitive: 'D' is a diamond but 'd' is rejected, while
    // "none" matches in any case.
    if (t.size() == 1) {
        switch (t[0].unicode()) {
            case 'o':
                return Marker::Circle;
            case '.':
                return Marker::Point;
            case 's':
                return Marker::Square;
            case 'D':
                return Marker::Diamond;
            case '^':
                return Marker::TriangleUp;
            case 'v':
                return Marker::TriangleDown;
            case '+':
                return Marker::Plus;
            case 'x':
                return Marker::Cross;
            default:
                break;
        }
    }
    throw OptionError("Invalid marker '" + text.toStdString() + "'");
}

FontWeight parseWeight(const QString& text) {
    const QString t = text.trimmed().toLower();
    // Also accepts the numeric weights 400 and 700; any other number, such as 600, throws.
    if (t == QLatin1String("normal") || t == QLatin1String("regular") || t == QLatin1String("400"))
        return FontWeight::Normal;
    if (t == QLatin1String("bold") || t == QLatin1String("700")) return FontWeight::Bold;
    throw OptionError("Invalid font weight '" + text.toStdString() + "'");
}

namespace {

double takeAlpha(Options& o) {
    const auto a = o.take<double>({opt::alpha});
    // A missing alpha means fully opaque. The bounds are inclusive, and take<double> also accepts
    // a whole number, so alpha = 1 given as an int passes.
    if (a && (*a < 0 || *a > 1)) throw OptionError("Property 'alpha' must lie between 0 and 1");
    return a.value_or(1.0);
}

// Called only with a present value; the error names the long option name even when the short alias
// was given.
double nonNegative(std::optional<double> v, const char* name) {
    if (v && *v < 0) throw OptionError(std::string("Property '") + name + "' must not be negative");
    return *v;
}

}  // namespace

Dash seriesDash(int i) {
    static constexpr Dash kRounds[] = {Dash::Solid, Dash::Dashed, Dash::DashDot, Dash::Dotted};
    // The index is taken modulo 40, then its tens pick the dash: i = 15 gives Dashed, i = 45 gives
    // Solid, and i = -1 becomes 39 and so Dotted. Each group of ten seriesColor colours thus gets
    // its own dash.
    const int round = (((i % kSeriesColors) + kSeriesColors) % kSeriesColors) / 10;
    return kRounds[round];
}

LineStyle lineStyleFrom(Options& o) {
    LineStyle s;
    if (auto c = o.take<QColor>({opt::color, opt::c})) s.color = *c;
    if (auto w = o.take<double>({opt::linewidth, opt::lw}))
        s.widthPt = nonNegative(w, opt::linewidth);
    if (auto d = o.take<QString>({opt::linestyle, opt::ls})) {
        s.dash = parseDash(*d);
        // Records that a line style was written explicitly, as opposed to the default dash.
        s.dashGiven = true;
    }
    if (auto m = o.take<QString>({opt::marker})) s.marker = parseMarker(*m);
    if (auto ms = o.take<double>({opt::markersize, opt::ms}))
        s.markerSizePt = nonNegative(ms, opt::markersize);
    if (auto c = o.take<QColor>({opt::markerfacecolor})) s.markerFace = *c;
    if (auto c = o.take<QColor>({opt::markeredgecolor})) s.markerEdge = *c;
    s.alpha = takeAlpha(o);
    return s;
}

PatchStyle patchStyleFrom(Options& o) {
    PatchStyle s;
    // When both color and facecolor are given, facecolor is taken second and wins; both leave the
    // bag.
    if (auto c = o.take<QColor>({opt::color, opt::c})) s.face = *c;
    if (auto c = o.take<QColor>({opt::facecolor, opt::fc})) s.face = *c;
    if (auto c = o.take<QColor>({opt::edgecolor, opt::ec})) s.edge = *c;
    if (auto w = o.take<double>({opt::linewidth, opt::lw}))
        s.edgeWidthPt = nonNegative(w, opt::linewidth);
    if (auto d = o.take<QString>({opt::linestyle, opt::ls})) s.dash = parseDash(*d);
    s.alpha = takeAlpha(o);
    return s;
}

TextStyle textStyleFrom(Options& o) {
    TextStyle s;
    if (auto v = o.take<double>({opt::fontsize})) s.sizePt = nonNegative(v, opt::fontsize);
    if (auto w = o.take<QString>({opt::fontweight})) s.weight = parseWeight(*w);
    if (auto c = o.take<QColor>({opt::color, opt::c})) s.color = *c;
    // Any finite number of degrees; take<double> rejects NaN and infinity.
    if (auto r = o.take<double>({opt::rotation})) s.rotationDeg = *r;
    if (auto h = o.take<QString>({opt::ha})) {
        // Compared case-insensitively; both spellings of centre are accepted.
        const QString t = h->toLower();
        if (t == QLatin1String("left"))
            s.halign = HAlign::Left;
        else if (t == QLatin1String("center") || t == QLatin1String("centre"))
            s.halign = HAlign::Center;
        else if (t == QLatin1String("right"))
            s.halign = HAlign::Right;
        else
            throw OptionError("Invalid horizontal alignment '" + h->toStdString() + "'");
    }
    if (auto v = o.take<QString>({opt::va})) {
        const QString t = v->toLower();
        if (t == QLatin1String("top"))
            s.valign = VAlign::Top;
        else if (t == QLatin1String("center") || t == QLatin1String("centre"))
            s.valign = VAlign::Center;
        else if (t == QLatin1String("baseline"))
            s.valign = VAlign::Baseline;
        else if (t == QLatin1String("bottom"))
            s.valign = VAlign::Bottom;
        else
            throw OptionError("Invalid vertical alignment '" + v->toStdString() + "'");
    }
    // The halo colour may be given as a colour or as text read by parseColor.
    if (auto h = o.take<QColor>({opt::halo})) s.halo = *h;
    return s;
}

// Reads the default weight once, at the call, so a later setDefaultFontWeight does not change a
// Theme already made.
Theme Theme::current() {
    Theme t;
    t.weight = defaultFontWeight();
    return t;
}

void setDefaultFontWeight(FontWeight w) {
    g_defaultWeight.store(static_cast<int>(w));
}

FontWeight defaultFontWeight() {
    return static_cast<FontWeight>(g_defaultWeight.load());
}

}  // namespace chart
