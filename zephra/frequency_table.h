#pragma once

#include <QString>
#include <string>

namespace zephra {

class ZephraAxes;

/// The column name of sector `j` of `nsector`, for the compass direction its centre points to
/// (j * 360 / nsector degrees): N, NNE, NE, ... NNW when nsector divides 16, else the bearing
/// in degrees ("30 deg", "11.25 deg").
std::string sectorName(int j, int nsector);

/// The sector-frequency table of the last drawing on `ax` as CSV text (comma-separated, "\n"
/// line ends): a header "Bin", one column per sector named by sectorName(), "Total"; one row
/// per value bin, labelled with its legend interval (get_labels of the area's edges); a "Total"
/// row; a "Calm" row holding the area's calm_count (0 without one) in the "Total" column.
/// The numbers are the area's _info.table as drawn: percentages of the samples that are not
/// calm when drawn normed (calm_count then being a percentage of all samples), counts
/// otherwise; rounded to six decimals. Throws InvalidValueError when the area holds no drawing.
std::string frequency_table(const ZephraAxes& ax);

/// Writes frequency_table(ax) to `path`, through a file without a name in the same folder that
/// takes the name (replacing an earlier file) only when complete. Throws InvalidValueError as
/// frequency_table does, and chart::ExportError (leaving nothing behind) when the file cannot be
/// written.
void write_frequency_table(const ZephraAxes& ax, const QString& path);

}  // namespace zephra
