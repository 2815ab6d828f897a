/*
 * Provides the entry points that make or reuse a wind-rose area and draw into it.
 * WindAxesFactory::create chooses between the two area classes by a type name that ignores case,
 * and returns a given area unchanged. Contour, filled contour, box and bar plots share rose(),
 * which gets a ZephraAxes from `ax` with the `rmax` limit, draws the chosen mode and then adds a
 * legend. zpscatter gets its area the same way, but converts each compass direction to a plot
 * angle itself, hands the points to the chart scatter call, and adds no legend.
 */
#include "zephra/convenience.h"

#include <QString>

#include "chart/plot/polar_items.h"
#include "zephra/errors.h"
#include "zephra/plot_prep.h"
#include "zephra/rose_modes.h"

namespace zephra {

namespace {

std::shared_ptr<ZephraAxes> rose(RoseMode mode, const std::vector<double>& direction,
                                 const std::vector<double>& var, std::shared_ptr<ZephraAxes> ax,
                                 std::optional<double> rmax, Options options) {
    // No figure is passed, only the given area and the radial limit.
    std::shared_ptr<ZephraAxes> area = ZephraAxes::from_ax(std::move(ax), nullptr, rmax);
    area->draw(mode, direction, var, std::move(options));
    // The legend is set after draw, once the mode's items have been added to the area.
    area->set_legend();
    return area;
}

}  // namespace

const std::vector<std::string>& WindAxesFactory::keys() {
    // The order is relied on by create(): index 0 makes a ZephraAxes and index 1 a WindAxes.
    static const std::vector<std::string> keys{"zephraaxes", "windaxes"};
    return keys;
}

std::shared_ptr<chart::Axes> WindAxesFactory::create(const std::string& typ,
                                                     std::shared_ptr<chart::Axes> ax,
                                                     std::shared_ptr<chart::Figure> fig,
                                                     std::optional<double> rmax,
                                                     std::optional<QStringList> theta_labels,
                                                     std::optional<QRectF> rect, Options options) {
    // Lowercasing lets names such as "WindAxes" match the lowercase keys.
    const std::string t = QString::fromStdString(typ).toLower().toStdString();
    // The name is checked before a given area is returned, so a wrong name fails even when `ax` is
    // set.
    if (t != keys()[0] && t != keys()[1])
        throw NotImplementedError(msg::unknownTypeMessage(t, keys()));
    // A given area comes back as it is, also one of the other class.
    if (ax) return ax;
    if (t == keys()[0])
        return ZephraAxes::from_ax(nullptr, std::move(fig), rmax, std::move(theta_labels), rect,
                                   std::move(options));
    // A WindAxes takes none of rmax, theta_labels or rect, so giving any of them throws rather
    // than being silently ignored.
    if (rmax || theta_labels || rect) throw InvalidArgumentError(msg::kWindAxesArguments);
    return WindAxes::from_ax(nullptr, std::move(fig), std::move(options));
}

std::shared_ptr<ZephraAxes> zpcontour(const std::vector<double>& direction,
                                      const std::vector<double>& var,
                                      std::shared_ptr<ZephraAxes> ax, std::optional<double> rmax,
                                      Options options) {
    return rose(RoseMode::Contour, direction, var, std::move(ax), rmax, std::move(options));
}

std::shared_ptr<ZephraAxes> zpcontourf(const std::vector<double>& direction,
                                       const std::vector<double>& var,
                                       std::shared_ptr<ZephraAxes> ax, std::optional<double> rmax,
                                       Options options) {
    return rose(RoseMode::Contourf, direction, var, std::move(ax), rmax, std::move(options));
}

std::shared_ptr<ZephraAxes> zpbox(const std::vector<double>& direction,
                                  const std::vector<double>& var, std::shared_ptr<ZephraAxes> ax,
                                  std::optional<double> rmax, Options options) {
    return rose(RoseMode::Box, direction, var, std::move(ax), rmax, std::move(options));
}

std::shared_ptr<ZephraAxes> zpbar(const std::vector<double>& direction,
                                  const std::vector<double>& var, std::shared_ptr<ZephraAxes> ax,
                                  std::optional<double> rmax, Options options) {
    return rose(RoseMode::Bar, direction, var, std::move(ax), rmax, std::move(options));
}

std::shared_ptr<ZephraAxes> zpscatter(const std::vector<double>& direction,
                                      const std::vector<double>& var,
                                      std::shared_ptr<ZephraAxes> ax, std::optional<double> rmax,
                                      Options options) {
    std::shared_ptr<ZephraAxes> area = ZephraAxes::from_ax(std::move(ax), nullptr, rmax);
    std::vector<double> theta;
    theta.reserve(direction.size());
    // Directions are converted one by one in order, so theta[i] stays paired with var[i].
    for (double d : direction) theta.push_back(compassToPlotRad(d));
    chart::scatter(*area, std::move(theta), var, toChart(options, "a scatter"));
    // Unlike rose(), no legend is set for a scatter.
    return area;
}

}  // namespace zephra
