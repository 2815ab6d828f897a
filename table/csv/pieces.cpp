#include "table/csv/pieces.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <thread>
#include <vector>

#include "base/fork_join.h"

namespace table::csv {
namespace {

// Texts smaller than this are read in one piece: threads would cost more than they save.
constexpr std::size_t kPieceBytes = std::size_t{4} << 20;

// Lines in a piece: its line ends, and a last line without one. No piece holds more records.
std::size_t linesIn(std::string_view piece, const Source& input) {
    return input.lineEnds(piece) + (!piece.empty() && piece.back() != '\n');
}

// The pieces of `data`, split at line ends near equal shares.
std::vector<std::string_view> split(std::string_view data, unsigned count) {
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    for (unsigned k = 1; k < count && from < data.size(); ++k) {
        const std::size_t cut = std::max(from, data.size() / count * k);
        const void* nl = std::memchr(data.data() + cut, '\n', data.size() - cut);
        if (!nl) break;
        const std::size_t to =
            static_cast<std::size_t>(static_cast<const char*>(nl) - data.data()) + 1;
        pieces.push_back(data.substr(from, to - from));
        from = to;
    }
    if (from < data.size() || pieces.empty()) pieces.push_back(data.substr(from));
    return pieces;
}

// The columns of numbers, date-times and notes at the full length of `rows`, a share of them
// made (and their pages first touched) on each of `threads` threads.
std::vector<Column> fullColumns(const RowsSpec& plan, std::size_t rows, unsigned threads) {
    const std::size_t ncols = plan.names->size();
    std::vector<Column> full(ncols);
    const std::size_t shares = std::min<std::size_t>(threads, ncols);
    base::forEachIndex(
        shares,
        [&](std::size_t k) {
            for (std::size_t c = k; c < ncols; c += shares) {
                const std::string& name = (*plan.names)[c];
                if (plan.start[c] == Kind::Texts) continue;
                if (plan.start[c] == Kind::Unread) {
                    if (plan.notes[c]) {
                        full[c] = Column::unread(name, std::vector<std::uint8_t>());
                        full[c].reserve(rows);
                        full[c].notes().resize(rows);
                    }
                    continue;
                }
                full[c] = Column::missing(name, plan.start[c], 0);
                full[c].reserve(rows);
                if (plan.start[c] == Kind::Numbers)
                    full[c].numbers().resize(rows);
                else
                    full[c].dateTimes().resize(rows);
            }
        },
        static_cast<unsigned>(shares));
    return full;
}

}  // namespace

// One piece per core. The pieces cost a little more work than one reading (counting lines),
// which a busy machine still repays: its scheduler shares time per thread, not per process.
unsigned pieceCount(std::size_t bytes, const ReadOptions& options) {
    if (options.pieces > 0) return options.pieces;
    if (bytes < kPieceBytes) return 1;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min(std::size_t{cores}, bytes / (kPieceBytes / 2)));
}

PiecesRead readInPieces(std::string_view data, const RowsSpec& plan, const std::string& name,
                        const Source& input, const Dialect& dialect, unsigned count,
                        ReadProgress& progress) {
    const std::vector<std::string_view> pieces = split(data, count);
    PiecesRead read;
    read.outcome = Outcome::AgainInOnePiece;
    if (pieces.size() < 2) return read;
    const std::size_t n = pieces.size();
    const std::size_t ncols = plan.names->size();
    // A small text asked for in pieces is read so, piece by piece on this thread: starting
    // threads would cost more than the reading.
    const unsigned threads = data.size() >= kPieceBytes ? static_cast<unsigned>(n) : 1u;

    std::vector<std::size_t> lines(n), firstRow(n + 1, 0);
    base::forEachIndex(
        n, [&](std::size_t k) { lines[k] = linesIn(pieces[k], input); }, threads);
    for (std::size_t k = 0; k < n; ++k) firstRow[k + 1] = firstRow[k] + lines[k];
    std::vector<Column> full = fullColumns(plan, firstRow[n], threads);

    std::vector<ReadRows> parts(n);
    std::vector<std::exception_ptr> faults(n);
    std::vector<std::vector<Kind>> starts(n, plan.start);
    const auto readPiece = [&](std::size_t k) {
        try {
            RowsSpec s = plan;
            s.start = starts[k];
            s.rowsHint = lines[k];
            s.rowLimit = lines[k];
            s.numbersOut.assign(ncols, nullptr);
            s.timesOut.assign(ncols, nullptr);
            s.notesOut.assign(ncols, nullptr);
            for (std::size_t c = 0; c < ncols; ++c) {
                if (full[c].kind() == Kind::Numbers && full[c].size() > 0)
                    s.numbersOut[c] = full[c].numbers().data() + firstRow[k];
                else if (full[c].kind() == Kind::DateTimes)
                    s.timesOut[c] = full[c].dateTimes().data() + firstRow[k];
                else if (full[c].hasNotes())
                    s.notesOut[c] = full[c].notes().data() + firstRow[k];
            }
            PieceWindow window(pieces[k], input, k > 0, &progress);
            PieceWindow releaser = window.releaser();
            parts[k] = readRows(pieces[k], s, name, dialect, window, releaser);
            faults[k] = nullptr;
        } catch (...) {
            faults[k] = std::current_exception();
        }
    };
    // Done when every piece is; in piece order, a column 0 of other dates and running out of
    // memory end the reading as they would a reading in one piece, and any other fault or
    // piece that cannot be read apart asks for that reading.
    const auto settle = [&] {
        bool apart = true;
        for (std::size_t k = 0; k < n; ++k) {
            if (faults[k]) {
                try {
                    std::rethrow_exception(faults[k]);
                } catch (const std::bad_alloc&) {
                    throw;
                } catch (...) {
                    apart = false;
                }
            } else if (parts[k].outcome == Outcome::AgainAsWritten) {
                return Outcome::AgainAsWritten;
            } else if (parts[k].outcome != Outcome::Done) {
                apart = false;
            }
        }
        return apart ? Outcome::Done : Outcome::AgainInOnePiece;
    };
    base::forEachIndex(n, readPiece, threads);
    if ((read.outcome = settle()) != Outcome::Done) return read;

    // A column that is texts in some piece is texts in all: the pieces that read it as
    // numbers read it again, keeping each text as written.
    std::vector<char> texts(ncols, 0);
    for (const ReadRows& part : parts)
        for (std::size_t c = 0; c < ncols; ++c)
            texts[c] |= !part.wroteOut[c] && part.columns[c].kind() == Kind::Texts;
    std::vector<std::size_t> again;
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t c = 0; c < ncols; ++c)
            if (texts[c] && parts[k].wroteOut[c]) starts[k][c] = Kind::Texts;
        if (starts[k] != plan.start) again.push_back(k);
    }
    for (std::size_t c = 0; c < ncols; ++c)
        if (texts[c]) full[c] = Column();
    if (!again.empty()) {
        base::forEachIndex(
            again.size(), [&](std::size_t i) { readPiece(again[i]); }, threads);
        if ((read.outcome = settle()) != Outcome::Done) return read;
    }

    // Blank lines leave gaps behind a piece's rows; the rows close up, the columns end.
    std::size_t rows = parts[0].rows;
    for (std::size_t k = 1; k < n; ++k) {
        for (Column& c : full) {
            if (rows == firstRow[k]) break;
            if (c.kind() == Kind::Numbers && c.size() > 0) {
                auto& v = c.numbers();
                std::copy_n(v.begin() + firstRow[k], parts[k].rows, v.begin() + rows);
            } else if (c.kind() == Kind::DateTimes) {
                auto& v = c.dateTimes();
                std::copy_n(v.begin() + firstRow[k], parts[k].rows, v.begin() + rows);
            } else if (c.hasNotes()) {
                auto& v = c.notes();
                std::copy_n(v.begin() + firstRow[k], parts[k].rows, v.begin() + rows);
            }
        }
        rows += parts[k].rows;
    }
    read.cutLine = parts.back().cutLine;
    Table& table = read.table;
    for (std::size_t c = 0; c < ncols; ++c) {
        if (plan.start[c] == Kind::Unread) {
            if (full[c].hasNotes()) {
                full[c].notes().resize(rows);
                table.addColumn(std::move(full[c]));
            } else {
                table.addColumn(Column::unread((*plan.names)[c], rows));
            }
            continue;
        }
        if (!texts[c]) {
            if (full[c].kind() == Kind::Numbers)
                full[c].numbers().resize(rows);
            else
                full[c].dateTimes().resize(rows);
            table.addColumn(std::move(full[c]));
            continue;
        }
        Column out = std::move(parts[0].columns[c]);
        for (std::size_t k = 1; k < n; ++k) {
            out.append(parts[k].columns[c]);
            parts[k].columns[c] = Column();
        }
        table.addColumn(std::move(out));
    }
    return read;
}

}  // namespace table::csv
