#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart/artists/artist.h"

namespace chart {

/// A line's points, with what its reduction needs to know of them beforehand.
struct LinePoints {
    const std::vector<double>& x;
    const std::vector<double>& y;
    std::optional<DataBounds> bounds;  ///< of the finite points; none when there is none
    /// Every x is finite and none is smaller than the one before: a view with axis scales can
    /// then find the points of each pixel column by searching instead of mapping every x.
    bool xSorted = false;
};

/// `x` and `y` (of equal length) with their bounds and whether x is sorted.
LinePoints linePoints(const std::vector<double>& x, const std::vector<double>& y);

/// One view a line is reduced for: its projection, plot box (device pixels) and resolution.
struct LineView {
    const Projection* proj;
    QRectF area;
    double dpi;
    /// As drawn: a gap too narrow to show is bridged. Otherwise the line breaks at every gap,
    /// as it is counted for placing a legend, so that the place does not hang on how narrow
    /// gaps are drawn.
    bool joinNarrowGaps = true;
};

/// A line as reduced for one view, in device pixels: what drawing, the legend and the crop
/// work from. Long lines keep, per pixel column, the first, lowest, highest and last point of
/// each piece, so millions of points draw quickly and look the same.
struct ReducedLine {
    /// A part of a piece, cut for stroking, with its bounds.
    struct Chunk {
        std::vector<QPointF> points;
        QRectF bounds;
    };
    /// The rows a wide pen covers in each pixel column of one piece: rows top[k] to
    /// bottom[k] of column firstColumn + k (none where top > bottom).
    struct ColumnRuns {
        int firstColumn = 0;
        std::vector<std::int32_t> top, bottom;
    };
    /// A marker centre in quarter pixels: an eighth of a pixel at worst is invisible.
    struct Centre {
        std::int32_t qx, qy;
    };

    /// The polyline pieces; each keeps, per pixel column, the first, lowest, highest and last
    /// point in their original order.
    std::vector<std::vector<QPointF>> pieces;
    std::vector<Chunk> chunks;  ///< the pieces cut for stroking
    /// Per piece, when the pen is wide enough to be filled column by column instead.
    std::vector<ColumnRuns> columns;
    std::vector<QPointF> dots;  ///< values with no finite neighbour, drawn as dots
    /// Finite marker centres near the area, sorted top to bottom (then left to right), either
    /// listed or, when that takes less memory, as bits of quarter-pixel cells row by row from
    /// cell (cellX0, cellY0) on.
    std::vector<Centre> markers;
    bool listed = true;  ///< `markers` holds them all, else `cellBits` does
    std::vector<std::uint64_t> cellBits;
    std::int64_t cellX0 = 0, cellY0 = 0, cellRows = 0, cellWords = 0;
    std::size_t markerCount = 0;
    QRectF bounds;  ///< of pieces, dots and markers, device pixels; null when none

    /// Calls f(qx, qy) for every marker centre on the rows from `top` to `bottom` (pixels,
    /// both included), row by row and left to right.
    template <class F>
    void forEachCentre(double top, double bottom, F f) const;
    /// How much of the line lies in `box` (device pixels): the segments that cross it, the
    /// markers and dots centred in it.
    double countIn(const QRectF& box) const;
};

/// The reductions of the line of `points` drawn with `style` for each of `views`, all made in
/// one walk over the points; each is what reducing for its view alone gives.
std::vector<ReducedLine> reduceLine(const LinePoints& points, const LineStyle& style,
                                    const std::vector<LineView>& views);

/// The colour a line draws in: its own, or the first of the series cycle.
QColor lineColor(const LineStyle& style);
/// The pen width and marker size of `style` at `dpi`, pixels.
double lineWidthPx(const LineStyle& style, double dpi);
double markerSizePx(const LineStyle& style, double dpi);

template <class F>
void ReducedLine::forEachCentre(double top, double bottom, F f) const {
    if (listed) {
        const auto it = std::lower_bound(markers.begin(), markers.end(), top * 4.0,
                                         [](const Centre& q, double y) { return q.qy < y; });
        const auto end = std::upper_bound(it, markers.end(), bottom * 4.0,
                                          [](double y, const Centre& q) { return y < q.qy; });
        for (auto c = it; c != end; ++c) f(c->qx, c->qy);
        return;
    }
    const std::int64_t lastRow = cellY0 + cellRows - 1;
    const auto y0 = static_cast<std::int64_t>(
        std::clamp(std::ceil(top * 4.0), double(cellY0), double(lastRow + 1)));
    const auto y1 = static_cast<std::int64_t>(
        std::clamp(std::floor(bottom * 4.0), double(cellY0 - 1), double(lastRow)));
    for (std::int64_t y = y0; y <= y1; ++y) {
        const std::uint64_t* row = cellBits.data() + (y - cellY0) * cellWords;
        for (std::int64_t w = 0; w < cellWords; ++w)
            for (std::uint64_t bits = row[w]; bits != 0; bits &= bits - 1)
                f(static_cast<std::int32_t>(cellX0 + w * 64 + __builtin_ctzll(bits)),
                  static_cast<std::int32_t>(y));
    }
}

}  // namespace chart
