#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "chart/axes/axes.h"
#include "chart/style/options.h"

namespace zephra {

/// A colour map: a colour for every t in [0, 1], low values first.
class ColorMap {
public:
    ColorMap(QString name, std::function<QColor(double)> map)
        : m_name(std::move(name)), m_map(std::move(map)) {}

    /// The jet map: dark blue through cyan, yellow and red to dark red.
    static ColorMap jet();
    /// The map of that name, in any case: jet, viridis, magma, inferno, plasma, cividis, turbo
    /// or a sequential ColorBrewer scheme (Blues, Greens, Greys, Oranges, Purples, Reds, BuGn,
    /// BuPu, GnBu, OrRd, PuBu, PuBuGn, PuRd, RdPu, YlGn, YlGnBu, YlOrBr, YlOrRd); "_r" after a
    /// name reverses the map. None for a name no map has.
    static std::optional<ColorMap> byName(const QString& name);
    /// The names byName() knows, jet first (without the reversed forms).
    static QStringList names();

    QColor operator()(double t) const { return m_map(t); }
    const QString& name() const { return m_name; }

private:
    QString m_name;
    std::function<QColor(double)> m_map;
};

/// Scale and shape of the Weibull distribution of each sector, in sector order.
using WeibullFactors = std::vector<std::array<double, 2>>;

}  // namespace zephra

namespace chart {
template <>
struct OptionKind<zephra::ColorMap> {
    static constexpr const char* name = "a colour map";
};
template <>
struct OptionKind<chart::Axes*> {
    static constexpr const char* name = "a plot area";
};
template <>
struct OptionKind<zephra::WeibullFactors> {
    static constexpr const char* name = "a list of Weibull factors";
};
}  // namespace chart

namespace zephra {

/// A value of the library's named options: the chart layer's values (switches, whole numbers,
/// reals, texts, colours, lists of numbers and of texts), a colour map, a plot area (not
/// owned; any plot-area class converts) and Weibull factors.
using OptionValue = chart::BasicOptionValue<ColorMap, chart::Axes*, WeibullFactors>;

/// The library's named options. Each level takes out what it knows; what is left goes down to
/// the chart layer with every item drawn (toChart), where an unknown name is an OptionError
/// naming it.
///
///     ax->bar(dir, speed, {{"normed", true}, {"opening", 0.8}, {"edgecolor", "white"}});
using Options = chart::OptionBag<OptionValue>;

/// The leftovers as the chart layer's options for `what` ("a rectangle"): throws OptionError
/// naming the first option whose value the chart layer cannot hold (a colour map, say).
chart::Options toChart(const Options& options, const char* what);

/// Removes the options of `names` whatever their values.
void discard(Options& options, std::initializer_list<const char*> names);

/// Option names the library reads: the only place where these literals are written (the
/// chart layer's own names, such as edgecolor and zorder, are chart::opt's).
namespace opt {
using namespace chart::opt;
// the preparation shared by every drawing
inline constexpr const char* bins = "bins";
inline constexpr const char* nsector = "nsector";
inline constexpr const char* colors = "colors";
inline constexpr const char* cmap = "cmap";
inline constexpr const char* normed = "normed";
inline constexpr const char* blowto = "blowto";
inline constexpr const char* calm_limit = "calm_limit";
inline constexpr const char* calm_in_total = "calm_in_total";
inline constexpr const char* calm_color = "calm_color";
inline constexpr const char* calm_label = "calm_label";
inline constexpr const char* resultant = "resultant";
inline constexpr const char* weibull_factors = "weibull_factors";
inline constexpr const char* mean_values = "mean_values";
inline constexpr const char* frequency = "frequency";
// the modes
inline constexpr const char* opening = "opening";
// the plot area
inline constexpr const char* rmax = "rmax";
inline constexpr const char* theta_labels = "theta_labels";
inline constexpr const char* ring_steps = "ring_steps";
inline constexpr const char* ring_units = "ring_units";
inline constexpr const char* ring_halo = "ring_halo";
inline constexpr const char* radii_angle = "radii_angle";
inline constexpr const char* angle = "angle";
inline constexpr const char* labels = "labels";
inline constexpr const char* ax = "ax";
// the legend
inline constexpr const char* loc = "loc";
inline constexpr const char* decimal_places = "decimal_places";
inline constexpr const char* units = "units";
inline constexpr const char* handles = "handles";
inline constexpr const char* title = "title";
inline constexpr const char* borderaxespad = "borderaxespad";
inline constexpr const char* frameon = "frameon";
inline constexpr const char* title_fontsize = "title_fontsize";
inline constexpr const char* framealpha = "framealpha";
inline constexpr const char* calm_entry = "calm_entry";
// the footnote
inline constexpr const char* text = "text";
inline constexpr const char* period = "period";
inline constexpr const char* left_out = "left_out";
// the distribution plot
inline constexpr const char* Nx = "Nx";
inline constexpr const char* Nbins = "Nbins";
inline constexpr const char* bar_color = "bar_color";
inline constexpr const char* plot_color = "plot_color";
}  // namespace opt

}  // namespace zephra
