#pragma once

#include <QRectF>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "chart/artists/legend.h"
#include "chart/artists/patches.h"
#include "chart/axes/polar_axes.h"
#include "chart/figure.h"
#include "zephra/histogram.h"
#include "zephra/options.h"
#include "zephra/rose_legend.h"
#include "zephra/rose_modes.h"
#include "zephra/rose_plan.h"
#include "zephra/rose_scale.h"
#include "zephra/rose_summary.h"

namespace zephra {

/// The wind-rose plot area: a polar area set up as a compass that draws the plan of a rose
/// (rose_plan.h) in a mode (rose_modes.h) and keeps what the last drawing worked out. Errors:
/// the library's kinds (zephra/errors.h), chart::OptionError for an option nothing takes.
class ZephraAxes : public chart::PolarAxes {
public:
    /// The projection name the class is registered under (initialise()).
    static constexpr const char* name = "zephra";

    /// An area at `rect` (figure fractions). Options: `rmax`, `theta_labels` (eight angle grid
    /// labels), the ring options of set_rings() and `radii_angle` (as set_radii_angle()'s `angle`).
    explicit ZephraAxes(QRectF rect = QRectF(0.1, 0.1, 0.8, 0.8), Options options = {});

    /// `ax` when given; else a new area at `rect` in `fig`, or in a new current figure of
    /// FIGSIZE_DEFAULT at DPI_DEFAULT. The pointer shares the ownership of the figure.
    static std::shared_ptr<ZephraAxes> from_ax(std::shared_ptr<ZephraAxes> ax = {},
                                               std::shared_ptr<chart::Figure> fig = {},
                                               std::optional<double> rmax = {},
                                               std::optional<QStringList> theta_labels = {},
                                               std::optional<QRectF> rect = {},
                                               Options options = {});

    /// Empties the area and what the last drawing left; the fixed rmax and the rings stay.
    void cla() { clear(); }
    void clear() override;

    /// The colour map at n evenly spaced points from 0 to 1, both included (0 alone for n 1).
    static std::vector<QColor> _colors(const ColorMap& cmap, int n);

    /// Labels the rings again for the current outer radius, along the ray of option `angle`
    /// (degrees, or "emptiest"; kept for later drawings). `labels` is ignored; the other
    /// options style the labels.
    void set_radii_angle(Options options = {});

    /// How the rings are set out, for this and later drawings: `ring_steps`, `ring_units`,
    /// `ring_halo` (takeRingSettings()); OptionError for any other option.
    void set_rings(Options options);

    /// Fixes the reach of the stacks beyond the calm disc (0: the next drawing works it out) and
    /// sets the rings again; InvalidValueError for a negative or non-finite value.
    void set_rmax(double rmax);

    /// Sets the outer radius to rmax (worked out from _info the first time when none is fixed)
    /// plus the calm count, and labels the rings.
    void _update();

    /// The legend of the value bins (roseLegendEntries() beside attachRoseLegend()), replacing
    /// the area's; when either throws, the area keeps its legend.
    chart::Legend& legend(Options options = {});
    /// legend() with `borderaxespad` -0.1 unless given, then entry texts of 8 points.
    chart::Legend& set_legend(Options options = {});
    /// The swatches and texts legend() shows; their options are taken out of `options`.
    LegendEntries legend_entries(Options& options) const;

    /// A note under the rose, wrapped to its width: `text`, or footnoteText() of `summary` with
    /// `period`, `left_out` and `units`; `fontsize`. An empty text removes the note.
    void set_footnote(Options options = {});

    /// The plan of a drawing (planRose()), kept: _info, calm_count when a calm limit is given,
    /// summary and the calm disc's look. Throws as planRose(); the area is then unchanged.
    RosePlan _init_plot(const std::vector<double>& direction, const std::vector<double>& var,
                        Options options);
    /// Draws the calm disc when there are calms; returns the radius stacking starts at.
    double _calm_circle();
    /// Draws the resultant direction of the last drawing when it asked for one (`resultant`).
    void _mark_resultant();

    /// Draws the samples in `mode`: _init_plot, the mode's options (takeModeStyle()),
    /// _calm_circle, the items (modeArtists(), the swatches to patches_list), _update.
    void draw(RoseMode mode, const std::vector<double>& direction, const std::vector<double>& var,
              Options options = {});
    /// Stacked wedges `opening` (0.8) of the sector wide; draw() in RoseMode::Bar.
    void bar(const std::vector<double>& direction, const std::vector<double>& var,
             Options options = {});
    /// Boxes widening with the value bin, from 0 to pi/16; draw() in RoseMode::Box.
    void box(const std::vector<double>& direction, const std::vector<double>& var,
             Options options = {});
    /// One closed line per value bin; draw() in RoseMode::Contour.
    void contour(const std::vector<double>& direction, const std::vector<double>& var,
                 Options options = {});
    /// Each ring filled from the pole, the lower bins on top; draw() in RoseMode::Contourf.
    void contourf(const std::vector<double>& direction, const std::vector<double>& var,
                  Options options = {});

    /// The record of the last sector histogram (empty after cla()).
    SectorHistogram _info;
    /// The items the legend takes its swatches from, one per value bin per drawing. Not owned:
    /// they belong to the area (or, for tests, to whoever put them there).
    std::vector<const chart::Artist*> patches_list;
    /// Calms of the last drawing given a calm limit (a percentage when normed); none after cla().
    std::optional<double> calm_count;
    /// What the samples of the last drawing say (for set_footnote()); empty after cla().
    RoseSummary summary;

    /// The radius the stacks may reach beyond the calm disc; absent until given or worked out.
    std::optional<double> fixedRmax() const { return m_rmax; }
    const QStringList& theta_labels() const { return m_thetaLabels; }
    const std::vector<double>& theta_angles() const { return m_thetaAngles; }
    /// Direction of the ray the ring labels stand along, degrees (0 east, counter-clockwise).
    double radii_angle() const { return m_rings.labelAngleDeg; }
    /// The step between rings of the last setting out; 0 for rings at fifths.
    double ring_step() const { return ringStep(m_rings, m_rmax.value_or(0.0)); }
    /// The figure from_ax() made the area in or was given; null for an area made otherwise.
    std::shared_ptr<chart::Figure> figure() const { return m_figure.lock(); }

private:
    void addAll(std::vector<std::unique_ptr<chart::Artist>> items);

    std::optional<double> m_rmax;
    QStringList m_thetaLabels;
    std::vector<double> m_thetaAngles;
    RingSettings m_rings;
    CalmLook m_calmLook;  // of the last drawing
    // Swatches of the current legend; never added to the area.
    std::vector<std::unique_ptr<chart::Rectangle>> m_legendHandles;
    // The figure from_ax() put the area in; it owns the area, so it is not held here.
    std::weak_ptr<chart::Figure> m_figure;
};

/// Registers ZephraAxes with the chart layer under its projection name "zephra", once; throws
/// chart::OptionError when another class took the name first.
void initialise();

}  // namespace zephra
