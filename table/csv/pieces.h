#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "table/csv.h"
#include "table/csv/dialect.h"
#include "table/csv/outcome.h"
#include "table/csv/rows.h"
#include "table/csv/source.h"
#include "table/csv/window.h"
#include "table/table.h"

namespace table::csv {

/// Into how many pieces to split rows of `bytes` bytes: one per core once the text is large
/// enough, or as ReadOptions::pieces says.
unsigned pieceCount(std::size_t bytes, const ReadOptions& options);

/// The table of a reading in pieces, or why there is none.
struct PiecesRead {
    Outcome outcome = Outcome::Done;
    Table table;
    std::size_t cutLine = 0;  // ReadRows::cutLine of the last piece
};

/// Reads the rows `data` (which lies in `input`'s text) in `count` pieces split at line ends,
/// on as many threads, and joins them. The lines of each piece are counted first, so that the
/// columns of numbers and date-times are made once at their full length and each piece writes
/// its rows in place; a column is numbers only when it is numbers in every piece, and texts
/// are joined. Gives AgainInOnePiece when the text must be read in one piece: quotes or bytes
/// beyond ASCII in pieces, and faults, whose messages must name the line as a reading from the
/// start does.
PiecesRead readInPieces(std::string_view data, const RowsSpec& plan, const std::string& name,
                        const Source& input, const Dialect& dialect, unsigned count,
                        ReadProgress& progress);

}  // namespace table::csv
