/*
 * Builds colour maps from the chart layer's named maps, passes leftover options down to the chart
 * layer, and strips named options out of a bag.
 */
#include "zephra/options.h"

#include "chart/style/color.h"
#include "chart/style/color_maps.h"

namespace zephra {

ColorMap ColorMap::jet() {
    return ColorMap(QStringLiteral("jet"), [](double t) { return chart::jet(t); });
}

std::optional<ColorMap> ColorMap::byName(const QString& name) {
    QString canonical;
    std::optional<chart::ColorFunction> map = chart::namedColorMap(name, &canonical);
    if (!map) return std::nullopt;
    // The map carries the name namedColorMap wrote to canonical, not the text that was asked for.
    return ColorMap(canonical, std::move(*map));
}

QStringList ColorMap::names() {
    return chart::colorMapNames();
}

chart::Options toChart(const Options& options, const char* what) {
    return chart::Options(options, what);
}

void discard(Options& options, std::initializer_list<const char*> names) {
    if (!options.has(names)) return;
    // The bag is rebuilt from the other items rather than edited in place; when has() is false it
    // is left untouched.
    Options kept;
    for (const auto& item : options.items()) {
        bool named = false;
        for (const char* n : names) named = named || item.name == QLatin1String(n);
        if (!named) kept.set(item.name, item.value);
    }
    options = std::move(kept);
}

}  // namespace zephra
