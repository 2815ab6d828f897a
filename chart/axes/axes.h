#pragma once

#include <QRectF>
#include <QSizeF>
#include <memory>
#include <optional>
#include <vector>

#include "chart/artists/artist.h"
#include "chart/artists/legend.h"
#include "chart/style/color.h"
#include "chart/style/styles.h"
#include "chart/text/text_layout.h"

class QPainter;

namespace chart {

class AxesLayout;

/// What a plot area is handed to draw itself into a figure.
struct FigureContext {
    QSizeF sizePx;  ///< the figure, device pixels (inches x dpi)
    double dpi;
    const Theme& theme;
    QRectF clip;  ///< device region being painted
    /// What the area being drawn laid out beforehand for this size and dpi (its layout()),
    /// kept for a whole save; none = it lays itself out afresh.
    const AxesLayout* layout = nullptr;
    /// What the artists prepared for the save being made; none: worked out afresh.
    ArtistCache* cache = nullptr;
};

/// What a plot area works out once for a figure size and dpi (ticks, texts, the legend's
/// place), so that a save lays it out once and paints every strip from it.
class AxesLayout {
public:
    virtual ~AxesLayout() = default;
};

/// A plot area: a box in figure fractions holding artists (drawn in ascending z-order, equal
/// orders in insertion order), a title and an optional legend. Subclasses give the projection
/// and draw their own axes and grids; the plot kinds (chart/plot/) build the artists.
class Axes {
public:
    /// `rect` = (left, bottom, width, height) as fractions of the figure, y up.
    explicit Axes(QRectF rect);
    virtual ~Axes();
    Axes(const Axes&) = delete;
    Axes& operator=(const Axes&) = delete;

    QRectF rect() const { return m_rect; }
    void setRect(QRectF rect) { m_rect = rect; }
    /// The plot box in device pixels for a figure of `sizePx` (y down).
    QRectF plotBox(QSizeF sizePx) const;

    /// Adds an artist; the area owns it. Returns it for further settings.
    template <class T>
    T& add(std::unique_ptr<T> artist) {
        T& ref = *artist;
        m_artists.push_back(std::move(artist));
        return ref;
    }
    const std::vector<std::unique_ptr<Artist>>& artists() const { return m_artists; }
    /// The artists sorted by z-order, stable for equal orders.
    std::vector<const Artist*> drawOrder() const;

    /// Title above the plot box (label notation); size and weight unset = theme's.
    void setTitle(const QString& text, const TextStyle& style = {});
    const QString& title() const { return m_title; }
    const TextStyle& titleStyle() const { return m_titleStyle; }

    /// Makes a legend of the labelled artists (label not empty, not starting with '_'), in
    /// insertion order; replaces any legend. With no labelled artist there is no legend.
    Legend* legend(const LegendSpec& legendSpec = {});
    /// Makes a legend of the given handles and labels; replaces any legend.
    Legend& legend(std::vector<Legend::Entry> entries, const LegendSpec& legendSpec);
    void removeLegend() { m_legend.reset(); }
    Legend* currentLegend() const { return m_legend.get(); }

    /// Empties the area: artists, title, legend and whatever a subclass holds.
    virtual void clear();

    /// Prepares the artists for a save at `fig`'s size and dpi (Artist::prepare), keeping what
    /// they work out in `fig.cache`; the figure calls it before it lays the areas out. By
    /// default each artist works things out as it is first drawn or measured instead.
    virtual void prepare(const FigureContext& fig) const;
    /// The layout of the area for `fig` (its clip aside), to hand back to draw() and
    /// deviceExtent() through `fig.layout` while the area is unchanged; none when the area
    /// keeps nothing worth laying out once.
    virtual std::shared_ptr<const AxesLayout> layout(const FigureContext& fig) const;
    /// Paints the area into `p` (device pixels of the whole figure).
    virtual void draw(QPainter& p, const FigureContext& fig) const = 0;
    /// Device extent of everything draw() paints (frame, labels, title, legend, texts).
    virtual QRectF deviceExtent(const FigureContext& fig) const = 0;

    /// The next colour of the series cycle, for an item that leaves its colour automatic;
    /// clear() starts the cycle again.
    QColor nextColor() { return seriesColor(nextSeries()); }
    /// The index of the next automatic series (seriesColor(), seriesDash()); clear() starts
    /// again at 0.
    int nextSeries() { return m_colorIndex++; }

protected:
    /// Artist::prepare() of every artist, two at a time.
    void prepareArtists(const DrawContext& drawn, const DrawContext* counted) const;
    /// Draws the artists in z-order, each clipped to `ctx.area` when it asks for it.
    void drawArtists(QPainter& p, const DrawContext& ctx) const;
    /// Union of the artists' device extents (clipped ones cut to the plot box).
    QRectF artistsExtent(const DrawContext& ctx) const;
    /// The title centred above `box`, raised by `topPx` over its top edge, wrapped at blanks
    /// to lines of at most `wrapPx`; none without a title.
    std::optional<PlacedText> placeTitle(const DrawContext& ctx, const QRectF& box, double topPx,
                                         double wrapPx) const;

private:
    QRectF m_rect;
    std::vector<std::unique_ptr<Artist>> m_artists;
    QString m_title;
    TextStyle m_titleStyle;
    std::unique_ptr<Legend> m_legend;
    int m_colorIndex = 0;
};

}  // namespace chart
