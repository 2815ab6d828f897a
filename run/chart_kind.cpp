#include "run/chart_kind.h"

#include <cstddef>

namespace run {
namespace {

using table::FirstColumn;
using table::Keep;

// Kind, text; column 0 read as, column 0 kept, columns drawn, the others kept; the failure when
// chosen columns are not two; Cartesian.
constexpr std::array<ChartKindRow, 7> kKinds{{
    {ChartKind::Line, "Line", FirstColumn::DateTimes, Keep::Values, 0, Keep::Values, {}, true},
    {ChartKind::Point, "Point", FirstColumn::DateTimes, Keep::Values, 0, Keep::Values, {}, true},
    {ChartKind::Bar, "Bar", FirstColumn::SameTexts, Keep::Values, 0, Keep::Values, {}, true},
    {ChartKind::Box, "Box", FirstColumn::SameTexts, Keep::Nothing, 0, Keep::Values, {}, true},
    {ChartKind::Scatter, "Scatter", FirstColumn::SameTexts, Keep::Nothing, 2, Keep::Nothing,
     Message::ScatterColumns, true},
    {ChartKind::Histogram,
     "Histogram",
     FirstColumn::SameTexts,
     Keep::Nothing,
     0,
     Keep::Values,
     {},
     true},
    {ChartKind::WindRose, "WindRose", FirstColumn::SameTexts, Keep::Notes, 2, Keep::Notes,
     Message::WindRoseColumns, false},
}};

// chart_kind_row indexes the table by the enum.
constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (static_cast<std::size_t>(kKinds[i].kind) != i) return false;
    return true;
}
static_assert(inEnumOrder());

}  // namespace

const std::array<ChartKindRow, 7>& chart_kinds() {
    return kKinds;
}

const ChartKindRow& chart_kind_row(ChartKind kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

QString chart_kind_text(ChartKind kind) {
    return QLatin1String(chart_kind_row(kind).text);
}

QStringList chart_kind_texts() {
    QStringList texts;
    for (const ChartKindRow& row : kKinds) texts << QLatin1String(row.text);
    return texts;
}

std::optional<ChartKind> chart_kind_from_text(const QString& text) {
    for (const ChartKindRow& row : kKinds)
        if (text == QLatin1String(row.text)) return row.kind;
    return std::nullopt;
}

table::ReadOptions read_options(ChartKind kind) {
    const ChartKindRow& row = chart_kind_row(kind);
    table::ReadOptions options;
    options.firstColumn = row.firstColumn;
    options.keep.assign(1 + static_cast<std::size_t>(row.drawn), Keep::Values);
    options.keep[0] = row.first;
    options.others = row.others;
    return options;
}

}  // namespace run
