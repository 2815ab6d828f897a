#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace chart {

/// How a table of colours becomes a map of t in [0, 1].
enum class ColorRamp {
    Listed,  ///< entry floor(t * count), the last one for t = 1: a finely sampled map
    Linear,  ///< straight lines between the entries, spread evenly from t = 0 to t = 1
};

/// A colour map held as a table of 0xRRGGBB colours, low values first.
struct ColorTable {
    const char* name;
    const std::uint32_t* rgb;
    int count;
    ColorRamp ramp;
};

/// The tables of the named colour maps beside jet: viridis, magma, inferno and plasma (256
/// listed colours each), cividis and turbo (257 samples of t = 0, 1/256, ... 1), then the
/// nine-class sequential ColorBrewer schemes (Blues ... YlOrRd). Published colour-map data,
/// converted once (color_map_data.cpp).
const std::vector<ColorTable>& colorTables();

/// The colour of `table` at t in [0, 1] (clamped; NaN gives the colour at 0).
QColor colorAt(const ColorTable& table, double t);

/// A colour map: a colour for every t in [0, 1].
using ColorFunction = std::function<QColor(double)>;

/// The names of every named colour map, jet first, as they are written.
QStringList colorMapNames();

/// The colour map called `name`, in any case, with "_r" after a name for the map reversed;
/// `canonical` (when given) gets the name as colorMapNames() writes it ("viridis_r"). None for
/// a name no map has.
std::optional<ColorFunction> namedColorMap(const QString& name, QString* canonical = nullptr);

/// "Unknown colour map 'NAME': the known ones are jet, viridis, ... (add _r to reverse one)".
std::string unknownColorMapMessage(const QString& name);

}  // namespace chart
