#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "chart/artists/artist.h"

namespace chart {

/// A series of points joined by a line and/or drawn as markers. Non-finite points are gaps
/// in the line and carry no marker; the drawn line does not break at a gap narrower than a
/// quarter pixel on the device that it crosses within the rows its pixel column covers. Long
/// lines are reduced per device pixel column before stroking, so millions of points draw
/// quickly and look the same.
class Line2D : public Artist {
public:
    /// Values that several lines may hold at once (one x for many series), never copied.
    using Values = std::shared_ptr<const std::vector<double>>;

    Line2D(std::vector<double> x, std::vector<double> y, LineStyle style);
    /// Throws OptionError when a vector is missing or the lengths differ.
    Line2D(Values x, Values y, LineStyle style);

    void draw(QPainter& p, const DrawContext& ctx) const override;
    std::optional<DataBounds> dataBounds() const override;
    QRectF deviceExtent(const DrawContext& ctx) const override;
    bool drawSwatch(QPainter& p, const QRectF& box, const DrawContext& ctx) const override;
    double overlap(const QRectF& box, const DrawContext& ctx) const override;
    QColor color() const override;

    const std::vector<double>& x() const { return *m_x; }
    const std::vector<double>& y() const { return *m_y; }
    const LineStyle& style() const { return m_style; }
    /// Fills the automatic colour (series cycle); called by the plot area when it adds the line.
    void setAutoColor(const QColor& c);
    /// Sets the automatic dash pattern of a series, unless the style asked for one.
    void setAutoDash(Dash d);

    /// Reduces the line at once for the view that overlap() counts on (say a layout
    /// resolution) and the view that is drawn, and keeps both, so that neither walks the points
    /// again. The counted line breaks at every gap, so that where a legend goes does not hang
    /// on how narrow gaps are drawn.
    void prepare(const DrawContext& counted, const DrawContext& drawn) const;
    /// prepare() for each of `lines`, shared out between two threads; the lines are reduced
    /// as they would be one by one. Rethrows the first error of either thread.
    static void prepareAll(const std::vector<const Line2D*>& lines, const DrawContext& counted,
                           const DrawContext& drawn);

    /// The device polyline pieces after the per-column reduction, as drawn (or, without
    /// `joinNarrowGaps`, broken at every gap, as counted); exposed for tests and benchmarks.
    /// Each piece keeps, per pixel column, the first, lowest, highest and last point in their
    /// original order.
    std::vector<std::vector<QPointF>> devicePieces(const Projection& proj, const QRectF& area,
                                                   double dpi = 72.0,
                                                   bool joinNarrowGaps = true) const;

private:
    Values m_x, m_y;
    LineStyle m_style;
    std::optional<DataBounds> m_bounds;  // the data never change, so computed once
    // Every x is finite and none is smaller than the one before: a Cartesian view can then
    // find the points of each pixel column by searching instead of mapping every x.
    bool m_xSorted = false;
    // Reduced device pieces for the last projection seen: a save paints many strips through
    // the same projection, so the reduction runs once per save.
    struct Chunk {
        std::vector<QPointF> points;
        QRectF bounds;
    };
    // The rows a wide pen covers in each pixel column of one piece: rows top[k] to
    // bottom[k] of column firstColumn + k (none where top > bottom).
    struct ColumnRuns {
        int firstColumn = 0;
        std::vector<std::int32_t> top, bottom;
    };
    struct Cache;
    static std::int64_t countCells(const Cache& c, double left, double right, double top,
                                   double bottom);
    static ColumnRuns columnRuns(const std::vector<QPointF>& piece, double widthPx);
    struct Cache {
        std::vector<double> key;
        QRectF area;
        std::vector<std::vector<QPointF>> pieces;
        std::vector<Chunk> chunks;  // the pieces cut for stroking
        // Per piece, when the pen is wide enough to be filled column by column instead.
        std::vector<ColumnRuns> columns;
        std::vector<QPointF> dots;  // values with no finite neighbour, drawn as dots
        struct Centre {
            std::int32_t qx, qy;  // quarter pixels: an eighth of a pixel at worst is invisible
        };
        // Finite marker centres near the area, sorted top to bottom (then left to right),
        // either listed or, when that takes less memory, as bits of quarter-pixel cells row
        // by row from cell (cellX0, cellY0) on.
        std::vector<Centre> markers;
        bool listed = true;  // `markers` holds them all, else `cellBits` does
        std::vector<std::uint64_t> cellBits;
        std::int64_t cellX0 = 0, cellY0 = 0, cellRows = 0, cellWords = 0;
        std::size_t markerCount = 0;
        QRectF bounds;  // of pieces and markers, device pixels
    };
    struct View {
        const Projection* proj;
        QRectF area;
        double dpi;
        std::vector<double> key;
        bool joinNarrowGaps;  // as drawn; else broken at every gap, as counted
    };
    static View viewOf(const DrawContext& ctx, bool joinNarrowGaps);
    // The reductions for `views` (not empty), all made in one walk over the points.
    std::vector<std::shared_ptr<Cache>> reduce(const std::vector<View>& views) const;
    std::shared_ptr<const Cache> cached(const View& view) const;
    double lineWidthPx(double dpi) const;
    double markerSizePx(double dpi) const;
    void fillColumnRuns(QPainter& p, const DrawContext& ctx, const Cache& cache,
                        const QColor& col) const;
    // Small markers composed in a layer from pre-drawn images, one per quarter-pixel phase.
    void stampSmallMarkers(QPainter& p, const DrawContext& ctx, const Cache& cache, double ms,
                           double reach) const;
    mutable std::mutex m_cacheMutex;
    mutable std::shared_ptr<const Cache> m_cache;
    // The one before: the legend is placed on the line as seen at a layout resolution while
    // the strips are painted at the device's, and neither should push the other out.
    mutable std::shared_ptr<const Cache> m_previousCache;
};

}  // namespace chart
