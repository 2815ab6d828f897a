#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "run/run_messages.h"
#include "table/csv.h"

namespace run {

class KindDrawing;

/// The chart kinds, in the order of the table of kinds (chart_kind.cpp): the window's seven
/// first, in the order of its PLOT-TYPE selector.
enum class ChartKind { Line, Point, Bar, Box, Scatter, Histogram, WindRose };

/// How a kind reads its input: column 0 read as `firstColumn` and kept as `first`; columns 1 to
/// `drawn` kept as values and the ones after them as `others` (with `drawn` 0, all of them).
struct ColumnReading {
    table::FirstColumn firstColumn;
    table::Keep first;
    int drawn;
    table::Keep others;
};

/// Where a kind is offered: the window's selector and the command line, or the command line alone.
enum class OfferedIn { WindowAndCommandLine, CommandLine };

/// A kind, as the run and the window know it: a row of chart_kinds().
struct ChartKindRow {
    ChartKind kind;
    /// The text that names it in the selector and in the command line's --kind.
    const char* text;
    ColumnReading reading;
    /// The failure when the columns chosen are not two; none for a kind that draws any number.
    std::optional<Message> notTwoColumns;
    /// How it draws (kind_drawing.h).
    const KindDrawing* drawing;
    OfferedIn offeredIn;
};

/// Every kind, in the order of the enum.
const std::vector<ChartKindRow>& chart_kinds();

/// The row of `kind`.
const ChartKindRow& chart_kind_row(ChartKind kind);

/// The text of a kind ("Line", ..., "WindRose").
QString chart_kind_text(ChartKind kind);

/// The texts of every kind, in order: what the command line takes.
QStringList chart_kind_texts();

/// The texts of the kinds the window's PLOT-TYPE selector offers, in order.
QStringList window_kind_texts();

/// The kind named by its text ("Line", ..., "WindRose"); nothing for another text.
std::optional<ChartKind> chart_kind_from_text(const QString& text);

/// How a run of `kind` reads its input (the row's reading as reader options).
table::ReadOptions read_options(ChartKind kind);

}  // namespace run
