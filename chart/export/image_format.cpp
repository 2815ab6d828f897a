/*
 * Maps a file's extension to an ImageFormat and builds the extension list for messages, both from
 * the one table below, so the lookup and the message always agree.
 */
#include "chart/export/image_format.h"

#include <QFileInfo>
#include <array>
#include <utility>

namespace chart {

namespace {

// Two entries lead to Jpeg; a new extension needs its entry here and the array count raised.
constexpr std::array<std::pair<const char*, ImageFormat>, 5> kExtensions{{
    {"jpg", ImageFormat::Jpeg},
    {"jpeg", ImageFormat::Jpeg},
    {"png", ImageFormat::Png},
    {"svg", ImageFormat::Svg},
    {"pdf", ImageFormat::Pdf},
}};

}  // namespace

std::optional<ImageFormat> imageFormatOf(const QString& path) {
    // The name's last part only: a dot in a folder name begins no extension.
    const QString suffix = QFileInfo(path).suffix();
    for (const auto& [extension, format] : kExtensions) {
        if (suffix.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0) return format;
    }
    return std::nullopt;
}

QString imageFormatList() {
    QString list;
    for (std::size_t i = 0; i < kExtensions.size(); ++i) {
        // With five entries the last gap is " or " and the others ", ", giving ".jpg, .jpeg, .png,
        // .svg or .pdf".
        if (i > 0)
            list += i + 1 == kExtensions.size() ? QStringLiteral(" or ") : QStringLiteral(", ");
        list += QLatin1Char('.') + QLatin1String(kExtensions[i].first);
    }
    return list;
}

}  // namespace chart
