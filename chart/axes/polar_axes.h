#pragma once

#include <QStringList>
#include <optional>
#include <vector>

#include "chart/axes/axes.h"
#include "chart/style/options.h"
#include "chart/text/text_layout.h"
#include "chart/transform/polar_projection.h"

namespace chart {

/// A polar plot area: data (theta, r) with theta in radians (by default counter-clockwise from
/// east) and r from the pole (0) to the outer radius at the rim. Round under equal aspect (the
/// default): the box shrinks to a square centred in its rectangle. Angle grid lines run from the
/// pole with labels outside the rim; radial grid circles carry labels where they meet a ray.
/// Artists below kGridZOrder draw under the grid, the rest over it; all are clipped at the rim.
/// The polar items (ring pieces, lines, polygons, discs, markers) are made by chart/plot/.
class PolarAxes : public Axes {
public:
    static constexpr double kGridZOrder = -0.5;

    /// `rect` = (left, bottom, width, height) in figure fractions.
    explicit PolarAxes(QRectF rect = QRectF(0.125, 0.11, 0.775, 0.77));

    // --- frame -------------------------------------------------------------------------
    /// Equal units along x and y of the projected plane, the box shrunk about its centre.
    void setEqualAspect(bool on) { m_equalAspect = on; }
    bool equalAspect() const { return m_equalAspect; }
    /// Where theta 0 points, radians counter-clockwise from east (0 = east, pi/2 = north), and
    /// which way theta grows; the grids and their labels turn with the data. Not reset by clear().
    /// setThetaOffsetRad() throws OptionError for a non-finite angle.
    void setThetaOffsetRad(double rad);
    double thetaOffsetRad() const { return m_thetaOffsetRad; }
    void setThetaDirection(ThetaDirection d) { m_thetaDirection = d; }
    ThetaDirection thetaDirection() const { return m_thetaDirection; }
    /// The r shown at the rim: fixed by setRmax(), else the largest r of the artists rounded
    /// up to a nice step (1 for an empty area). setRmax() throws OptionError for a negative or
    /// non-finite value; 0 is kept and maps as 1.
    double rmax() const;
    void setRmax(double r);
    void autoscaleRmax() { m_rmax.reset(); }

    /// Angle grid lines at `anglesDeg` (0 east, counter-clockwise), labelled outside the rim by
    /// `labels` in order (missing labels are left blank, extra ones ignored).
    void setThetaGrid(std::vector<double> anglesDeg, QStringList labels);
    /// Replaces the labels of the angle grid, keeping its angles.
    void setThetaTickLabels(QStringList labels) { m_thetaLabels = std::move(labels); }
    const std::vector<double>& thetaAnglesDeg() const { return m_thetaDeg; }
    const QStringList& thetaLabels() const { return m_thetaLabels; }

    /// Grid circles at `radii`, each labelled where it meets the ray at `labelAngleDeg`.
    /// Options: fontsize, fontweight, color, rotation, ha, va; unknown ones throw OptionError.
    /// Radii that are not above 0 get neither circle nor label.
    void setRadialGrid(std::vector<double> radii, QStringList labels, double labelAngleDeg,
                       Options textOptions = {});
    /// Back to automatic rings (nice steps of the outer radius).
    void autoRadialGrid();
    std::vector<double> radialGridRadii() const;
    QStringList radialGridLabels() const;
    double radialLabelAngleDeg() const { return m_rLabelDeg; }

    /// A note under the area (label notation), centred below its lowest label and wrapped at
    /// blanks to the width of the round area; an empty text for none. Unset size: the tick
    /// labels'.
    void setFootnote(const QString& text, const TextStyle& style = {});
    const QString& footnote() const { return m_footnote; }

    /// Removes the artists, legend, title and footnote and resets grids and the outer radius
    /// to automatic; the aspect stays.
    void clear() override;

    /// The projection for a figure of `sizePx`: the one mapping that drawing, the crop and the
    /// grids use. A subclass reaches or adjusts the mapping by overriding it.
    virtual PolarProjection projection(QSizeF sizePx) const;
    /// The device box of the round area (square under equal aspect). When drawn with a title
    /// too tall for the room between the area and the figure's top edge (a long one wraps at
    /// blanks to the width of this box), the area gives up the height the title needs,
    /// shrinking toward its bottom edge (to half its height at most), so that the title stays
    /// inside the figure.
    QRectF polarBox(QSizeF sizePx) const;

    /// Prepares the artists as drawn in `fig`.
    void prepare(const FigureContext& fig) const override;
    void draw(QPainter& p, const FigureContext& fig) const override;
    QRectF deviceExtent(const FigureContext& fig) const override;

private:
    struct Ring {
        double r;
        QString label;
    };
    std::vector<Ring> rings() const;
    /// The grid, rim and labels laid out once for one drawing: painted from it, or measured.
    struct Frame {
        std::vector<double> ringRadii;     ///< grid circles inside the rim
        std::vector<double> rayAnglesRad;  ///< grid rays, screen angles
        std::vector<PlacedText> texts;     ///< angle labels, then the ring labels that fit
        QRectF extent;                     ///< the rim with its line, and the texts
    };
    Frame layoutFrame(const DrawContext& ctx, const PolarProjection& proj) const;
    /// Everything placed for one drawing: the mapping, the round area's box, the frame, the
    /// title and the footnote.
    struct Layout {
        PolarProjection proj;
        QRectF box;
        Frame frame;
        std::optional<PlacedText> title;
        std::optional<PlacedText> footnote;
    };
    Layout placeAll(const FigureContext& fig) const;
    std::optional<PlacedText> placeFootnote(const DrawContext& ctx, const Layout& l) const;
    /// The box a legend is placed against: the round area, and for a legend beside it the
    /// area with its labels, so that the legend stands clear of them.
    QRectF legendArea(const Layout& l) const;
    void paintGrid(QPainter& p, const Frame& f, const DrawContext& ctx,
                   const PolarProjection& proj) const;
    void paintRim(QPainter& p, const Frame& f, const DrawContext& ctx,
                  const PolarProjection& proj) const;

    bool m_equalAspect = true;
    double m_thetaOffsetRad = 0.0;
    ThetaDirection m_thetaDirection = ThetaDirection::CounterClockwise;
    std::optional<double> m_rmax;
    std::vector<double> m_thetaDeg;
    QStringList m_thetaLabels;
    std::optional<std::vector<Ring>> m_rings;  // unset = automatic
    double m_rLabelDeg = 22.5;
    TextStyle m_rLabelStyle;
    bool m_rLabelKeepH = false, m_rLabelKeepV = false;  // ha / va given by the caller
    QString m_footnote;
    TextStyle m_footnoteStyle;
};

}  // namespace chart
