#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace zephra {

class ZephraAxes;

/// The column name of sector `j` of `nsector`, for the compass direction its centre points to
/// (j * 360 / nsector degrees): N, NNE, NE, ... NNW when nsector divides 16, else the bearing
/// in degrees ("30 deg", "11.25 deg").
std::string sectorName(int j, int nsector);

/// What the class cells of a frequency table hold.
enum class TableValues {
    Percent,  ///< percentages of all samples counted, calms included, two decimals
    Counts,   ///< numbers of samples
};

/// How samples are tabulated: the classes and sectors of a rose, and the form of the table.
struct TableShape {
    std::vector<double> edges;         ///< lower edges of the value classes, the last open
    int nsector = 16;                  ///< direction sectors, as the rose counts them
    std::optional<double> calm_limit;  ///< values at or below it are calm
    bool blowto = false;               ///< each sample under the direction it blows to
    TableValues values = TableValues::Percent;
    std::string units;       ///< written after each class's interval ("m/s"); empty: none
    int decimal_places = 1;  ///< of the class bounds, as in the legend
};

/// The classes and sectors of the last drawing on `ax` (its value edges and sector count), the
/// other fields at their defaults. Throws InvalidValueError when the area holds no drawing.
TableShape table_shape(const ZephraAxes& ax);

/// The frequency table of the samples (direction[k] in compass degrees, var[k]) as CSV text,
/// counted as the rose counts them: a row per sector, a column per value class, their sums, then
/// Calm and Total rows. Throws InvalidValueError for what histogram() refuses.
std::string frequency_table(const std::vector<double>& direction, const std::vector<double>& var,
                            const TableShape& shape);

/// Writes frequency_table() to `path`, through a file without a name in the same folder that
/// takes the name (replacing an earlier file) only when complete. Throws InvalidValueError as
/// frequency_table does, and chart::ExportError (leaving nothing behind) when the file cannot be
/// written.
void write_frequency_table(const std::vector<double>& direction, const std::vector<double>& var,
                           const TableShape& shape, const QString& path);

}  // namespace zephra
