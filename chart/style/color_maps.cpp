/*
 * Turns colour tables into colour maps of t in [0, 1] and looks them up by name. Jet comes first,
 * then the tables of colorTables() in their order, which is also the order colorMapNames lists
 * them in. A name ending in the reversal suffix gets the found map wrapped so it reads from 1 down
 * to 0.
 */
#include "chart/style/color_maps.h"

#include <algorithm>
#include <cmath>

#include "chart/style/color.h"

namespace chart {

namespace {

// Two characters long, which the chop(2) in namedColorMap relies on.
constexpr const char* kReversed = "_r";

QColor fromRgb(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

}  // namespace

// Listed takes entry floor(t * count), clamped to the last entry at t = 1. Linear with 9 entries:
// t = 0.3 gives pos 2.4, mixing entries 2 and 3 at f = 0.4, and t = 1 gives i = 7 with f = 1, the
// last entry.
QColor colorAt(const ColorTable& table, double t) {
    if (!(t >= 0.0))  // NaN too
        t = 0.0;
    t = std::min(t, 1.0);
    const int last = table.count - 1;
    if (table.ramp == ColorRamp::Listed)
        return fromRgb(table.rgb[std::min(last, static_cast<int>(std::floor(t * table.count)))]);
    const double pos = t * last;
    const int i = std::min(last - 1, static_cast<int>(std::floor(pos)));
    // A one-entry table has no pair to mix, so its single colour is used.
    if (i < 0) return fromRgb(table.rgb[0]);
    const double f = pos - i;
    const QColor a = fromRgb(table.rgb[i]), b = fromRgb(table.rgb[i + 1]);
    // Channels rounded to whole values, so an anchor comes out as its published colour.
    const auto mix = [f](int x, int y) { return static_cast<int>(std::lround(x + f * (y - x))); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

QStringList colorMapNames() {
    QStringList names{QStringLiteral("jet")};
    for (const ColorTable& table : colorTables()) names << QString::fromLatin1(table.name);
    return names;
}

std::optional<ColorFunction> namedColorMap(const QString& nameIn, QString* canonical) {
    QString name = nameIn.trimmed();
    const bool reversed = name.endsWith(QLatin1String(kReversed), Qt::CaseInsensitive);
    if (reversed) name.chop(2);
    std::optional<ColorFunction> map;
    QString found;
    if (name.compare(QLatin1String("jet"), Qt::CaseInsensitive) == 0) {
        map = ColorFunction([](double t) { return jet(t); });
        found = QStringLiteral("jet");
    }
    for (const ColorTable& table : colorTables()) {
        // Once jet or an earlier table has matched, later tables are skipped, so the first match
        // wins.
        if (map || name.compare(QLatin1String(table.name), Qt::CaseInsensitive) != 0) continue;
        map = ColorFunction([&table](double t) { return colorAt(table, t); });
        found = QString::fromLatin1(table.name);
    }
    if (!map) return std::nullopt;
    if (reversed) {
        // NaN goes to 1, the forward map's far end, so the reversed map still gives its own colour
        // at 0 for NaN.
        map = ColorFunction([forward = std::move(*map)](double t) {
            return forward(std::isnan(t) ? 1.0 : 1.0 - t);
        });
        found += QLatin1String(kReversed);
    }
    if (canonical) *canonical = found;
    return map;
}

std::string unknownColorMapMessage(const QString& name) {
    return "Unknown colour map '" + name.toStdString() + "': the known ones are " +
           colorMapNames().join(QStringLiteral(", ")).toStdString() + " (add " + kReversed +
           " to reverse one)";
}

}  // namespace chart
