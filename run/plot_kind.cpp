#include "run/plot_kind.h"

#include <array>
#include <utility>

namespace run {

std::optional<PlotKind> plot_kind_from_text(const QString& text) {
    static const std::array<std::pair<const char*, PlotKind>, 7> kNames{{
        {"Line", PlotKind::Line},
        {"Point", PlotKind::Point},
        {"Bar", PlotKind::Bar},
        {"Box", PlotKind::Box},
        {"Scatter", PlotKind::Scatter},
        {"Histogram", PlotKind::Histogram},
        {"WindRose", PlotKind::WindRose},
    }};
    for (const auto& [name, kind] : kNames) {
        if (text == QLatin1String(name)) return kind;
    }
    return std::nullopt;
}

}  // namespace run
