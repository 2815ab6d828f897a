#pragma once

#include <QColor>
#include <QPointF>
#include <optional>

#include "chart/artists/artist.h"
#include "chart/style/options.h"

namespace chart {

/// How an arrow looks: a straight shaft ending in a filled head of fixed size in points.
struct ArrowStyle {
    QColor color = Qt::black;
    double widthPt = 1.0;       ///< the shaft
    double headLengthPt = 8.0;  ///< the head, from its base to its tip
    double headWidthPt = 6.0;   ///< across the base of the head
    /// A band of this colour around shaft and head, under them, so that the arrow reads over
    /// anything drawn before it; none when unset.
    std::optional<QColor> halo;
};

/// Takes color, linewidth, halo (a colour) out of `o`. Throws OptionError for a value of the
/// wrong kind or a negative width.
ArrowStyle arrowStyleFrom(Options& o);

/// An arrow from one data point to another, its head at the second, drawn through the
/// projection; the head keeps its size in points at every resolution. One shorter than its
/// head is drawn as the head alone.
class Arrow : public Artist {
public:
    Arrow(QPointF from, QPointF to, ArrowStyle style);

    void draw(QPainter& p, const DrawContext& ctx) const override;
    QRectF deviceExtent(const DrawContext& ctx) const override;
    QColor color() const override { return m_style.color; }

    QPointF from() const { return m_from; }
    QPointF to() const { return m_to; }
    const ArrowStyle& style() const { return m_style; }

private:
    QPointF m_from, m_to;
    ArrowStyle m_style;
};

}  // namespace chart
