#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "table/column.h"
#include "table/csv/column_builder.h"
#include "table/csv/dialect.h"
#include "table/csv/outcome.h"
#include "table/csv/record_reader.h"
#include "table/parse_error.h"

namespace table::csv {

/// What reading the rows of a text needs besides the text: the column names and start kinds,
/// and where the text stands in its file; optionally, per column, where its values go.
struct RowsSpec {
    const std::vector<std::string>* names;
    std::vector<Kind> start;              // per column: Numbers, Texts, DateTimes or Unread
    std::vector<char> notes;              // per column: an Unread column keeps notes
    bool sameText = false;                // ColumnBuilder
    std::size_t firstLine;                // of the text in its file
    std::size_t rowsHint;                 // rows to make room for
    std::size_t rowLimit = SIZE_MAX;      // rows the buffers below hold (AgainInOnePiece past)
    std::vector<double*> numbersOut;      // empty, or per column a buffer or null
    std::vector<std::int64_t*> timesOut;  // the same for date-times
    std::vector<std::uint8_t*> notesOut;  // the same for notes
};

struct ReadRows {
    Outcome outcome = Outcome::Done;
    /// The line of a last line cut short (by a writer still at work): fewer fields than the
    /// header and no line end. Left out of the rows; 0 when there is none.
    std::size_t cutLine = 0;
    std::vector<Column> columns;  // empty where the values went out (wroteOut)
    std::vector<char> wroteOut;
    std::size_t rows = 0;
};

/// Reads the records of `data` (the rows after the header, or a piece of them) into columns.
/// `window.advance(offset)` follows the parse position (offsets within `data`) and
/// `window.finish()` ends the first pass, either giving false when the reading must start
/// over (Window::kFailure says how); `releaser.advance(offset)` follows the second pass that gives
/// the rows before a column's first text their texts. Throws ParseError naming `name` on a
/// malformed record.
template <typename Window, typename Releaser>
ReadRows readRows(std::string_view data, const RowsSpec& plan, const std::string& name,
                  const Dialect& dialect, Window& window, Releaser& releaser) {
    const std::vector<std::string>& names = *plan.names;
    const std::size_t ncols = names.size();
    ReadRows result;
    bool otherDates = false;
    std::vector<ColumnBuilder> builders;
    builders.reserve(ncols);
    for (std::size_t c = 0; c < ncols; ++c)
        builders.emplace_back(
            names[c], plan.start[c], plan.sameText, plan.rowsHint, data.size(), dialect, otherDates,
            plan.numbersOut.empty() ? nullptr : plan.numbersOut[c],
            plan.timesOut.empty() ? nullptr : plan.timesOut[c], plan.notes[c] != 0,
            plan.notesOut.empty() ? nullptr : plan.notesOut[c]);
    const auto over = [&result](Outcome outcome) {
        result.outcome = outcome;
        return std::move(result);
    };

    RecordReader rows(data, name, dialect, plan.firstLine);
    std::size_t row = 0;
    while (rows.next()) {
        // More rows than the lines counted before: the text changed under the reading.
        if (row == plan.rowLimit) return over(Outcome::AgainInOnePiece);
        const auto& fields = rows.fields();
        if (fields.size() < ncols && rows.offset() == data.size() && data.back() != '\n' &&
            data.back() != '\r') {
            result.cutLine = rows.recordLine();
            break;
        }
        if (fields.size() > ncols)
            throw ParseError(
                name, rows.recordLine(), ncols + 1,
                std::to_string(fields.size()) + " fields, the header has " + std::to_string(ncols),
                asUtf8(fields[ncols], dialect));
        for (std::size_t c = 0; c < ncols; ++c)
            builders[c].add(c < fields.size() ? fields[c] : std::string_view(), row);
        if (otherDates) return over(Outcome::AgainAsWritten);
        ++row;
        if (!window.advance(rows.offset())) return over(Window::kFailure);
    }
    if (!window.finish()) return over(Window::kFailure);

    // The texts of the rows before each column turned into texts, in one more reading.
    std::vector<std::size_t> late;
    std::size_t headRows = 0;
    for (std::size_t c = 0; c < ncols; ++c) {
        if (builders[c].rowsBefore() == 0) continue;
        late.push_back(c);
        headRows = std::max(headRows, builders[c].rowsBefore());
    }
    if (!late.empty()) {
        RecordReader again(data, name, dialect, plan.firstLine);
        for (std::size_t r = 0; r < headRows && again.next(); ++r) {
            const auto& fs = again.fields();
            for (std::size_t c : late) {
                ColumnBuilder& b = builders[c];
                if (r < b.rowsBefore()) b.addHeadText(c < fs.size() ? fs[c] : std::string_view());
            }
            releaser.advance(again.offset());
        }
    }

    result.rows = row;
    result.columns.reserve(ncols);
    for (auto& b : builders) {
        result.wroteOut.push_back(b.wroteOut());
        result.columns.push_back(b.wroteOut() ? Column() : b.take(row));
    }
    return result;
}

}  // namespace table::csv
