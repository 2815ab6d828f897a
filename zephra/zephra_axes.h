#pragma once

#include <QColor>
#include <QRectF>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "chart/artists/line.h"
#include "chart/artists/patches.h"
#include "chart/axes/polar_axes.h"
#include "chart/figure.h"
#include "zephra/histogram.h"
#include "zephra/options.h"
#include "zephra/rose_geometry.h"
#include "zephra/rose_summary.h"

namespace zephra {

/// What _init_plot hands a drawing mode.
struct PlotPrep {
    std::vector<double> edges;   ///< the value edges, without the closing +infinity
    std::size_t nbins = 0;       ///< value bins: one per edge
    int nsector = 0;             ///< direction sectors
    std::vector<QColor> colors;  ///< one per value bin, in bin order
    std::vector<double> angles;  ///< sector centre angles, plot radians (north pi/2, clockwise)
    Options options;             ///< what _init_plot did not take
};

/// What a legend of a rose shows: one swatch colour beside one text per entry.
struct LegendEntries {
    std::vector<QColor> swatches;
    QStringList labels;
};

/// The wind-rose plot area: a polar area set up as a compass (eight labelled angle grid lines,
/// north at the top, five labelled rings whose labels stand along a ray) that counts samples of
/// direction (compass degrees the wind blows from) and a value into a sector table and draws
/// it. Plot angles are radians counter-clockwise from east. Errors: the library's kinds
/// (zephra/errors.h) for misuse, chart::OptionError for an option the chart layer refuses.
class ZephraAxes : public chart::PolarAxes {
public:
    /// The projection name the class is registered under (initialise()).
    static constexpr const char* name = "zephra";

    /// An area at `rect` (left, bottom, width, height as figure fractions). Options: `rmax`
    /// (radius the stacks may reach beyond the calm disc; absent or 0 = worked out by the
    /// first drawing), `theta_labels` (the eight angle grid labels, default E, N-E, N,
    /// N-W, W, S-W, S, S-E), the ring options of set_rings() and `radii_angle` (as the
    /// `angle` of set_radii_angle()); any other option is an OptionError.
    explicit ZephraAxes(QRectF rect = QRectF(0.1, 0.1, 0.8, 0.8), Options options = {});

    /// `ax` unchanged when given. Otherwise a new area at `rect` (default 0.1, 0.1, 0.8, 0.8)
    /// in `fig`, or in a new figure of FIGSIZE_DEFAULT inches at DPI_DEFAULT with white face
    /// and edge that becomes the current figure. The returned pointer shares the ownership of
    /// the figure: the figure lasts while the area is held. A new area knows its figure
    /// (figure()).
    static std::shared_ptr<ZephraAxes> from_ax(std::shared_ptr<ZephraAxes> ax = {},
                                               std::shared_ptr<chart::Figure> fig = {},
                                               std::optional<double> rmax = {},
                                               std::optional<QStringList> theta_labels = {},
                                               std::optional<QRectF> rect = {},
                                               Options options = {});

    /// Empties the area (items, legend, title, sector table, patches_list, calm count) and sets
    /// the angle grid again; the fixed outer radius and the ring label angle stay.
    void cla() { clear(); }
    void clear() override;

    /// The colour map at n evenly spaced points from 0 to 1, both included (0 alone for n 1).
    static std::vector<QColor> _colors(const ColorMap& cmap, int n);

    /// Labels the rings again for the current outer radius R: k R / 5 (k = 1 .. 5), written
    /// "%d" when R is a multiple of 5, else "%.1f" (or as set_rings() asks), along the ray at
    /// option `angle` (degrees, 0 east, counter-clockwise; or "emptiest": the gap between
    /// sectors with the least drawn around it, found again at every drawing; kept for later
    /// calls). `labels` is ignored; the other options (fontsize, color, halo, ...) style the
    /// labels.
    void set_radii_angle(Options options = {});

    /// How the rings are set out, for this and later drawings. `ring_steps`: "fifths" (the
    /// default: five rings at fifths of the outer radius, from the pole), "round" (a ring every
    /// 1, 2, 2.5 or 5 times a power of ten, five at most, counted from the calm disc's edge so
    /// that they measure the stacks; a worked-out outer radius is rounded up to a whole step)
    /// or a number (a ring every that much, counted so). `ring_units`: a text after every ring
    /// label, after a blank ("%"). `ring_halo`: a colour around the ring labels ("white"), so
    /// that they read over the wedges. Throws InvalidValueError for another `ring_steps` or a
    /// step not above 0, OptionError for an unknown option.
    void set_rings(Options options);

    /// Fixes the radius the stacks may reach beyond the calm disc (0: the next drawing works
    /// it out) and sets the outer radius and the rings again. Roses with one value share one
    /// radial scale when their calm discs are equal. Throws InvalidValueError for a negative or
    /// non-finite value.
    void set_rmax(double rmax);

    /// Fixes the outer radius (the largest sector total the first time, when no rmax was
    /// given, then that value) plus the calm count, and labels the rings.
    void _update();

    /// The legend of the value bins: one swatch per item of patches_list (its face colour, or
    /// its line colour for a line) beside one interval label per value bin of the last
    /// drawing. Options: `loc` (default "lower left"), `decimal_places` (default 1), `units`,
    /// `title`, `borderaxespad`, `fontsize`, `title_fontsize`, `frameon`; `labels` and
    /// `handles` are ignored. Replaces the area's legend. Throws UnsupportedItemError "Can't
    /// handle patches" for an item of another kind and InvalidValueError for decimal places
    /// that are not a whole number from 0 up; the area then keeps its legend. Also
    /// `framealpha` (opacity of the frame's white, 0 to 1, default 0.8), `loc` "outside right"
    /// (beside the rose and its compass labels) and `calm_entry`: true, or the units of the
    /// calm limit as a text, adds the entry "calm ≤ 0.5 m/s" in the calm disc's colour after
    /// the value bins when the last drawing had a calm limit (with true the units are those of
    /// `units`).
    chart::Legend& legend(Options options = {});
    /// legend() with `borderaxespad` -0.1 unless given, then entry texts of 8 points.
    chart::Legend& set_legend(Options options = {});
    /// The swatches and texts legend() shows, its options that choose them (`labels`,
    /// `handles`, `decimal_places`, `units`, `calm_entry`) taken out of `options`; throws as
    /// legend() does.
    LegendEntries legend_entries(Options& options) const;

    /// A note under the rose, below its compass labels, wrapped to the rose's width. Options:
    /// `text` (the note itself), or a summary of the last drawing (samples, mean value, calm
    /// share, resultant direction, whether the wind blows from or to the directions shown)
    /// with `period` (a text: the time the samples cover), `left_out` (rows not drawn) and
    /// `units` (of the values); `fontsize`. An empty `text` removes the note. OptionError for
    /// an unknown option.
    void set_footnote(Options options = {});

    /// The preparation every drawing shares: value edges from `bins` (a count, default 6,
    /// spread from the smallest to the largest value, or a list of edges), `nsector` (16),
    /// colours from `colors` (one text or one per bin) or `cmap` (jet), `normed`, `blowto`,
    /// `calm_limit` (samples at or below it are calm: counted into calm_count and left out);
    /// `zorder` is dropped. With `calm_in_total` (and `normed` and a calm limit) the sector
    /// table and the calms are percentages of one total, the samples counted and the calms,
    /// so that they add up to 100. `calm_color` draws the calm disc opaque in that colour
    /// (default: CALM_CIRCLE_COLOR, translucent); `calm_label` writes its share at its centre
    /// ("Calm 12.6 %", or the count without normed). `resultant` draws the resultant direction
    /// of the samples (resultantDirection) as a thin arrow from the centre (the calm disc's
    /// edge when it is labelled) to near the rim. Keeps a summary of the samples in `summary`.
    /// Stores the sector histogram in _info. First of all, a description of the wind climate
    /// (`weibull_factors` or `mean_values` with `frequency`, one entry per sector) replaces the
    /// samples by generated ones (takeStatisticalInput); its errors are InvalidArgumentErrors
    /// raised before anything else.
    PlotPrep _init_plot(const std::vector<double>& direction, const std::vector<double>& var,
                        Options options);

    /// Draws the calm disc when there are calms; returns the radius stacking starts at.
    double _calm_circle();
    /// Draws the resultant direction of the last drawing's samples as a thin arrow from the
    /// centre (the calm disc's edge when it is labelled) to near the rim, when the drawing
    /// asked for it (`resultant`); the modes call it after _update().
    void _mark_resultant();

    // The drawing modes: each calls the free function of its name (zephra/rose_modes.h).

    /// Stacked wedges: every sector x value bin a ring piece `opening` (0.8) of the sector wide,
    /// centred on the sector; face colours from the bins, `edgecolor` (a text) for every edge,
    /// `facecolor` ignored, the other options handed to every piece. Unless a `linewidth` is
    /// given, pieces narrower than the default rose's (0.8 of 22.5 degrees) get an edge thinner
    /// in proportion to their angle, so that narrow wedges keep their colours. Value bin i of nbins
    /// lies at drawing order ZBASE + nbins - i; sector 0's pieces are appended to patches_list.
    /// InvalidValueError "edgecolor must be a string color" for an edge colour not given as text.
    /// The samples are taken by value: pass them with std::move when they are not needed
    /// after, and a large sample is not copied.
    void bar(std::vector<double> direction, std::vector<double> var, Options options = {});
    /// As bar, with the width growing with the value bin from 0 to pi/16 and no `opening`.
    void box(std::vector<double> direction, std::vector<double> var, Options options = {});

    /// One closed ring per value bin: the ring of bin i passes, at every sector centre, at the
    /// start radius plus the sector's classes 0 to i, and closes at north. Drawn as a line in
    /// the bin's colour at drawing order ZBASE + nbins - i, the other options handed to every
    /// line; each line is appended to patches_list. InvalidArgumentError for a `color` option
    /// (the bins colour the lines), raised when the first ring is drawn.
    void contour(const std::vector<double>& direction, const std::vector<double>& var,
                 Options options = {});
    /// As contour, with each ring filled from the pole (a polygon of nsector + 2 vertices, the
    /// last at the pole) in the bin's colour, face and edge; `facecolor` and `edgecolor` are
    /// ignored. The lower bins lie on top, so each bin shows as the band between two rings.
    void contourf(const std::vector<double>& direction, const std::vector<double>& var,
                  Options options = {});

    /// The record of the last sector histogram (empty after cla()).
    SectorHistogram _info;
    /// The items the legend takes its swatches from: one per value bin per drawing, in order.
    /// Not owned: they belong to the area (or, for tests, to whoever put them there).
    std::vector<const chart::Artist*> patches_list;
    /// Calm samples of the last drawing given a calm limit (a percentage when normed); absent
    /// after cla().
    std::optional<double> calm_count;
    /// What the samples of the last drawing say (for set_footnote()); empty after cla().
    RoseSummary summary;

    /// The radius the stacks may reach beyond the calm disc; absent until given or worked out.
    std::optional<double> fixedRmax() const { return m_rmax; }
    const QStringList& theta_labels() const { return m_thetaLabels; }
    const std::vector<double>& theta_angles() const { return m_thetaAngles; }
    /// Direction of the ray the ring labels stand along, degrees (0 east, counter-clockwise).
    double radii_angle() const { return m_radiiAngle; }
    /// The step between rings of the last setting out; 0 for rings at fifths.
    double ring_step() const;
    /// The figure from_ax() made the area in or was given; null for an area made otherwise
    /// (Figure::addAxes, a projection) or whose figure is gone.
    std::shared_ptr<chart::Figure> figure() const { return m_figure.lock(); }

private:
    // The calls into the chart layer's drawing, kept together.
    void addCalmDisc(double radius);
    void setRings(const RadialGrid& grid, double angleDeg, const Options& textOptions);
    void takeRingOptions(Options& options);
    QColor calmColor() const;

    // How the rings are set out (set_rings()).
    struct RingPlan {
        enum class Steps { Fifths, Round, Every } steps = Steps::Fifths;
        double every = 0.0;  // the step of Every
        QString units;
        std::optional<QColor> halo;
        bool emptiest = false;  // the label ray follows the emptiest bearing
    };
    // How the calm disc of the last drawing looks.
    struct CalmLook {
        std::optional<QColor> color;  // opaque; unset = the translucent default
        bool label = false;
        bool percent = false;  // calm_count is a percentage
    };

    std::optional<double> m_rmax;
    QStringList m_thetaLabels;
    std::vector<double> m_thetaAngles;
    double m_radiiAngle = 67.5;
    RingPlan m_rings;
    CalmLook m_calmLook;
    // Swatches of the current legend; never added to the area.
    std::vector<std::unique_ptr<chart::Rectangle>> m_legendHandles;
    // The figure from_ax() put the area in; it owns the area, so it is not held here.
    std::weak_ptr<chart::Figure> m_figure;
};

/// Attaches to `area` a legend of `entries` set out as the options say (`loc`, `title`,
/// `borderaxespad`, `frameon`, `framealpha`, `fontsize`, `title_fontsize`; others are an
/// OptionError), replacing its legend. The swatches are made into `handles`, which must last
/// as long as the legend.
chart::Legend& attachRoseLegend(chart::Axes& area, const LegendEntries& entries, Options options,
                                std::vector<std::unique_ptr<chart::Rectangle>>& handles);

/// Registers ZephraAxes with the chart layer under its projection name "zephra". Call it once
/// at start-up; later calls do nothing. Throws chart::OptionError when another class took the
/// name first.
void initialise();

}  // namespace zephra
