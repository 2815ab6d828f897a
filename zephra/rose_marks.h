#pragma once

#include <QString>

#include "chart/artists/arrow.h"
#include "chart/artists/artist.h"

namespace zephra {

/// The calm share written at the centre of the calm disc, in the largest size from `sizePt`
/// down to 6 points at which it fits inside the disc, on one line or broken after its first
/// word; nothing when it fits at none. For a polar area only.
class CalmLabel : public chart::Artist {
public:
    CalmLabel(double radius, QString text, double sizePt);

    void draw(QPainter& p, const chart::DrawContext& ctx) const override;
    QRectF deviceExtent(const chart::DrawContext& ctx) const override;

    const QString& text() const { return m_text; }
    double radius() const { return m_radius; }

private:
    struct Fit;
    Fit fit(const chart::DrawContext& ctx) const;
    double m_radius;  // data units of the disc
    QString m_text;
    double m_sizePt;
};

/// An arrow along the ray at `theta` (plot radians) from radius `r0` to `share` of the outer
/// radius, whatever the outer radius is when drawn. For a polar area only.
class RimArrow : public chart::Artist {
public:
    RimArrow(double theta, double r0, double share, chart::ArrowStyle style);

    void draw(QPainter& p, const chart::DrawContext& ctx) const override;
    QRectF deviceExtent(const chart::DrawContext& ctx) const override;
    QColor color() const override { return m_style.color; }

    double theta() const { return m_theta; }

private:
    chart::Arrow arrowFor(const chart::DrawContext& ctx) const;
    double m_theta, m_r0, m_share;
    chart::ArrowStyle m_style;
};

}  // namespace zephra
