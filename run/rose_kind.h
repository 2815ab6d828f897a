#pragma once

#include "run/kind_drawing.h"

namespace run {

/// How the "WindRose" kind draws: one rose (draw_wind_rose), or one per period with the
/// request's `by` (draw_wind_rose_grid), and the rose's frequency table when asked for.
class WindRoseKind final : public KindDrawing {
public:
    constexpr WindRoseKind() = default;
    /// A report's period and the roses by period read column 0's date-times.
    void adaptReading(table::ReadOptions& reading, const RunRequest& request) const override;
    DrawnChart draw(ChartInputs& in) const override;
};

extern const WindRoseKind kWindRoseChart;

}  // namespace run
