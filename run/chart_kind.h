#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "run/run_messages.h"
#include "table/csv.h"

namespace run {

/// The seven chart kinds, in the order of the PLOT-TYPE selector.
enum class ChartKind { Line, Point, Bar, Box, Scatter, Histogram, WindRose };

/// What a run knows of a kind besides how it draws: a row of chart_kinds().
struct ChartKindRow {
    ChartKind kind;
    /// The selector's text, which the command line's --kind takes too.
    const char* text;
    /// How the reader reads column 0 and what it keeps of it.
    table::FirstColumn firstColumn;
    table::Keep first;
    /// Columns 1 to `drawn` are kept as values, the ones after them as `others`; with `drawn`
    /// 0 every column after column 0 is kept as `others`.
    int drawn;
    table::Keep others;
    /// The failure when the columns chosen are not two; none for a kind that draws any number.
    std::optional<Message> notTwoColumns;
    /// Drawn on the Cartesian chart canvas; the others are wind roses.
    bool cartesian;
};

/// Every kind, in the order of the enum and of the selector.
const std::array<ChartKindRow, 7>& chart_kinds();

/// The row of `kind`.
const ChartKindRow& chart_kind_row(ChartKind kind);

/// The selector text of a kind ("Line", ..., "WindRose").
QString chart_kind_text(ChartKind kind);

/// The selector texts of every kind, in order.
QStringList chart_kind_texts();

/// The kind named by a selector text ("Line", ..., "WindRose"); nothing for another text.
std::optional<ChartKind> chart_kind_from_text(const QString& text);

/// How a run of `kind` reads its input: Line and Point column 0 as date-times, the others
/// as texts held as date-times where they fit; every column for Line, Point and Bar, only
/// the drawn ones for Box, Histogram (columns 1..) and Scatter (columns 1 and 2), and for
/// WindRose its two columns with notes of the others, whose missing values drop rows.
table::ReadOptions read_options(ChartKind kind);

}  // namespace run
