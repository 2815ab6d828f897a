#pragma once

#include <QStringList>
#include <cstddef>
#include <vector>

#include "run/chart_kind.h"
#include "run/input_table.h"
#include "table/csv.h"

namespace run {

/// Throws RunFailure (WindRoseColumns, ScatterColumns) when `count` chosen columns are not
/// the two a wind rose (direction, value) or a scatter chart (x, y) draws; 0 chooses none.
void check_column_count(ChartKind kind, int count);

/// The positions, in the table that reading and joining `inputs` gives (columns in order of
/// first appearance), of the columns `wanted` names, in that order. Each is a header name as
/// written in the file (in any case, when that matches one column only), or else the number
/// of a column, the first being 0. Column 0 (the dates or categories) cannot be chosen.
/// Reads the headers alone. Throws RunFailure: UnknownColumn naming the first entry that
/// names no data column, or a column chosen twice; InvalidInput when a header cannot be read.
std::vector<std::size_t> find_columns(const QStringList& inputs, const QStringList& wanted);

/// `options` changed to read only column 0 (as they read it) and the `chosen` columns
/// (as values); the others come unread, without notes.
void keep_only(table::ReadOptions& options, const std::vector<std::size_t>& chosen);

/// Makes `t` column 0 followed by the `chosen` columns, in the order chosen; the others go.
void take_columns(InputTable& t, const std::vector<std::size_t>& chosen);

}  // namespace run
