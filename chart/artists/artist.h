#pragma once

#include <QRectF>
#include <QString>
#include <cstddef>
#include <optional>

#include "chart/style/styles.h"
#include "chart/transform/projection.h"

class QPainter;

namespace chart {

class ArtistCache;

/// What an artist is handed to draw: the mapping of its plot area and the drawing defaults.
struct DrawContext {
    const Projection& proj;  ///< data -> device pixels for this plot area
    QRectF area;             ///< plot box, device pixels
    double dpi;              ///< points -> pixels: pt * dpi / 72
    const Theme& theme;      ///< read-only defaults, fixed before drawing
    QRectF clip;  ///< device region being painted (a strip); artists may skip what lies outside
    /// What artists work out once for the save being made (their prepare() step) and read
    /// back while painting; none: each call works it out afresh.
    ArtistCache* cache = nullptr;

    double px(double pt) const { return pt * dpi / 72.0; }
};

/// Data extent of an artist for autoscaling. `stickyY0` asks that the automatic y limits
/// get no margin beyond y = 0 when 0 is at the edge (bars resting on the axis).
struct DataBounds {
    double x0, x1, y0, y1;  ///< finite; x0 <= x1, y0 <= y1
    bool stickyY0 = false;
};

/// Something drawn in a plot area. Drawing is const and never changes the model.
class Artist {
public:
    virtual ~Artist() = default;

    /// Works out, before a save paints anything, what drawing in `drawn` (and, when given,
    /// counting overlap() in `counted`) needs, and keeps it in the contexts' cache, so that no
    /// strip works it out again. The figure calls it for every artist of a save, for several
    /// at once on different threads; the default has nothing to prepare.
    virtual void prepare(const DrawContext& drawn, const DrawContext* counted) const;
    /// How many values prepare() walks: the figure prepares several artists at once only when
    /// their work together is worth a thread.
    virtual std::size_t prepareWork() const { return 0; }
    virtual void draw(QPainter& p, const DrawContext& ctx) const = 0;
    /// Data extent for autoscaling; none for artists that take no part in it.
    virtual std::optional<DataBounds> dataBounds() const { return std::nullopt; }
    /// Device extent of what draw() paints (for the tight crop); clipped artists may return
    /// their extent unclipped, the plot area intersects it with its box.
    virtual QRectF deviceExtent(const DrawContext& ctx) const = 0;
    /// Draws a legend swatch for this artist into `box` (device pixels); false if it has none.
    virtual bool drawSwatch(QPainter& p, const QRectF& box, const DrawContext& ctx) const;
    /// How much of this artist lies in `box` (device pixels): used to place a legend where it
    /// hides the least. 0 means nothing; the unit is "points of data" and only compared.
    virtual double overlap(const QRectF& box, const DrawContext& ctx) const;

    /// How far from the pole the artist reaches in a polar area, where y is the radius: by
    /// default the top of its data extent; none for an artist that takes no part in it.
    virtual std::optional<double> radialReach() const;

    /// The face or line colour that a legend or a caller reads back (invalid if none).
    virtual QColor color() const { return {}; }

    double zOrder = 0;       ///< drawn in ascending order; equal orders keep insertion order
    QString label;           ///< legend text; empty or starting with '_' = not in the legend
    bool clipToArea = true;  ///< clipped to the plot box
};

}  // namespace chart
