#pragma once

#include <QString>
#include <optional>

namespace chart {

/// The file formats a figure can be saved in: two raster, written in strips, and two vector,
/// drawn through the same painter calls.
enum class ImageFormat { Jpeg, Png, Svg, Pdf };

/// The format named by the extension of `path` (.jpg or .jpeg, .png, .svg, .pdf; any case);
/// nothing for another extension or none.
std::optional<ImageFormat> imageFormatOf(const QString& path);

/// The extensions imageFormatOf knows, for messages: ".jpg, .jpeg, .png, .svg or .pdf".
QString imageFormatList();

}  // namespace chart
