/*
 * A constexpr table of kinds, one row each with its text, its column reading, its two-column
 * failure and its drawing, backs every lookup here. A static_assert checks that row i holds enum
 * value i, so chart_kind_row indexes the table by the enum directly. read_options turns a row's
 * ColumnReading into reader options, and the text lists are built by walking the rows in order.
 */
#include "run/chart_kind.h"

#include <cstddef>
#include <iterator>

#include "run/cartesian_chart.h"
#include "run/rose_kind.h"

namespace run {
namespace {

using table::FirstColumn;
using table::Keep;

// How the kinds read their columns.
constexpr ColumnReading kDatesAndEveryColumn{FirstColumn::DateTimes, Keep::Values, 0, Keep::Values};
constexpr ColumnReading kEveryColumn{FirstColumn::SameTexts, Keep::Values, 0, Keep::Values};
constexpr ColumnReading kColumnsAfterTheFirst{FirstColumn::SameTexts, Keep::Nothing, 0,
                                              Keep::Values};
// Reads columns 1 and 2 as values; column 0 and all later columns are kept as nothing.
constexpr ColumnReading kTwoColumns{FirstColumn::SameTexts, Keep::Nothing, 2, Keep::Nothing};
// The rows with a missing value in a column not drawn are noted: a rose leaves them out.
constexpr ColumnReading kTwoColumnsNotingTheOthers{FirstColumn::SameTexts, Keep::Notes, 2,
                                                   Keep::Notes};

// An empty optional: the kind raises no failure for a column count other than two.
constexpr std::optional<Message> kAnyColumnCount;
constexpr OfferedIn kEverywhere = OfferedIn::WindowAndCommandLine;

// One row a kind: its text, how it reads, the failure when the columns chosen are not two, how it
// draws, where it is offered.
constexpr ChartKindRow kKinds[] = {
    {ChartKind::Line, "Line", kDatesAndEveryColumn, kAnyColumnCount, &kLineChart, kEverywhere},
    {ChartKind::Point, "Point", kDatesAndEveryColumn, kAnyColumnCount, &kPointChart, kEverywhere},
    {ChartKind::Bar, "Bar", kEveryColumn, kAnyColumnCount, &kBarChart, kEverywhere},
    {ChartKind::Box, "Box", kColumnsAfterTheFirst, kAnyColumnCount, &kBoxChart, kEverywhere},
    {ChartKind::Scatter, "Scatter", kTwoColumns, Message::ScatterColumns, &kScatterChart,
     kEverywhere},
    {ChartKind::Histogram, "Histogram", kColumnsAfterTheFirst, kAnyColumnCount, &kHistogramChart,
     kEverywhere},
    {ChartKind::WindRose, "WindRose", kTwoColumnsNotingTheOthers, Message::WindRoseColumns,
     &kWindRoseChart, kEverywhere},
};

// chart_kind_row indexes the table by the enum.
constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (static_cast<std::size_t>(kKinds[i].kind) != i) return false;
    return true;
}
static_assert(inEnumOrder());

QStringList textsOf(bool windowOnly) {
    QStringList texts;
    // Every row is offered in the window too, so both text lists hold all seven kinds.
    for (const ChartKindRow& row : kKinds)
        if (!windowOnly || row.offeredIn == OfferedIn::WindowAndCommandLine)
            texts << QLatin1String(row.text);
    return texts;
}

}  // namespace

const std::vector<ChartKindRow>& chart_kinds() {
    // Built once, on the first call, as a copy of kKinds.
    static const std::vector<ChartKindRow> rows(std::begin(kKinds), std::end(kKinds));
    return rows;
}

const ChartKindRow& chart_kind_row(ChartKind kind) {
    // No bounds check; relies on the static_assert and on kind being one of the enum's values.
    return kKinds[static_cast<std::size_t>(kind)];
}

QString chart_kind_text(ChartKind kind) {
    return QLatin1String(chart_kind_row(kind).text);
}

QStringList chart_kind_texts() {
    return textsOf(false);
}

QStringList window_kind_texts() {
    return textsOf(true);
}

std::optional<ChartKind> chart_kind_from_text(const QString& text) {
    // Exact, case-sensitive match: "line" gives nullopt.
    for (const ChartKindRow& row : kKinds)
        if (text == QLatin1String(row.text)) return row.kind;
    return std::nullopt;
}

table::ReadOptions read_options(ChartKind kind) {
    const ColumnReading& reading = chart_kind_row(kind).reading;
    table::ReadOptions options;
    options.firstColumn = reading.firstColumn;
    // One entry for column 0 and one per drawn column: drawn 2 gives [first, Values, Values];
    // drawn 0 gives only [first], and others then covers every column after it.
    options.keep.assign(1 + static_cast<std::size_t>(reading.drawn), Keep::Values);
    options.keep[0] = reading.first;
    options.others = reading.others;
    return options;
}

}  // namespace run
