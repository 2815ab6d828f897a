/*
 * Maps each PlotKind to its selector text and back through one table, which is checked at compile
 * time to be in enum order.
 */
#include "run/plot_kind.h"

#include <array>
#include <utility>

namespace run {
namespace {

constexpr std::array<std::pair<const char*, PlotKind>, 7> kNames{{
    {"Line", PlotKind::Line},
    {"Point", PlotKind::Point},
    {"Bar", PlotKind::Bar},
    {"Box", PlotKind::Box},
    {"Scatter", PlotKind::Scatter},
    {"Histogram", PlotKind::Histogram},
    {"WindRose", PlotKind::WindRose},
}};

// plot_kind_text indexes the table by the enum.
constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (static_cast<std::size_t>(kNames[i].second) != i) return false;
    return true;
}
static_assert(inEnumOrder());

}  // namespace

QString plot_kind_text(PlotKind kind) {
    // Indexed directly; the static_assert guarantees that entry i holds the enum value i.
    return QLatin1String(kNames[static_cast<std::size_t>(kind)].first);
}

std::optional<PlotKind> plot_kind_from_text(const QString& text) {
    for (const auto& [name, kind] : kNames) {
        // An exact, case-sensitive match, so 'line' gives nothing.
        if (text == QLatin1String(name)) return kind;
    }
    return std::nullopt;
}

}  // namespace run
