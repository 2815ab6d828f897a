// The reader's entry points: a text's mark and dialect settled, its header read, its rows
// read in pieces or in one, and the reading started over where its outcome asks.
#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/csv.h"
#include "table/csv/dialect.h"
#include "table/csv/outcome.h"
#include "table/csv/pieces.h"
#include "table/csv/record_reader.h"
#include "table/csv/rows.h"
#include "table/csv/source.h"
#include "table/csv/window.h"
#include "table/errors.h"
#include "table/name_index.h"
#include "table/parse_error.h"

namespace table {
namespace {

using csv::Dialect;
using csv::Outcome;
using csv::Source;

// A reading's table, or why it must start over.
struct Parsed {
    Outcome outcome = Outcome::Done;
    Table table;
    std::size_t cutLine = 0;  // csv::ReadRows::cutLine
};

// Rows expected in `data`, guessed from the line ends near its start with room to spare; an
// overestimate costs only address space, an underestimate a regrowth.
std::size_t estimateRows(std::string_view data) {
    const std::string_view sample = data.substr(0, std::size_t{1} << 16);
    const std::size_t lines =
        static_cast<std::size_t>(std::count(sample.begin(), sample.end(), '\n')) + 1;
    const std::size_t rows =
        sample.size() == data.size() ? lines : data.size() / sample.size() * lines * 5 / 4 + 16;
    // Every row but the last takes at least two bytes.
    return std::min(rows, data.size() / 2 + 1);
}

// What to keep of each of the columns `names` of a file (ReadOptions::keep), which joins
// after files whose columns were `joined` (null: read alone).
std::vector<Keep> keepOf(const std::vector<std::string>& names, const ReadOptions& options,
                         const NameIndex* joined) {
    std::vector<Keep> keep(names.size(), options.others);
    std::size_t fresh = joined ? joined->size() : 0;
    for (std::size_t c = 0; c < names.size(); ++c) {
        std::size_t pos = c;
        if (joined) {
            const std::optional<std::size_t> at = joined->find(names[c]);
            pos = at ? *at : fresh++;
        }
        if (pos < options.keep.size()) keep[c] = options.keep[pos];
    }
    return keep;
}

// Reads `text`, which lies in `input`'s text, with a dialect settled but for a turn to
// Windows-1252 (TextWindow).
Parsed parseWith(std::string_view text, const std::string& name, const Source& input,
                 Dialect& dialect, const ReadOptions& options, const NameIndex* joined) {
    csv::ReadProgress progress(options.progress, text.size());
    csv::TextWindow window(text, input, name, dialect, true, &progress);
    if (!window.advance(0)) return {csv::TextWindow::kFailure, {}};

    csv::RecordReader reader(text, name, dialect);
    if (!reader.next()) {
        if (!window.finish()) return {csv::TextWindow::kFailure, {}};
        throw ParseError(name, 0, "the file is empty");
    }
    const std::vector<std::string> names = csv::headerNames(reader.fields(), dialect);
    const std::size_t dataStart = reader.offset();
    const std::string_view dataText = text.substr(dataStart);

    csv::RowsSpec plan;
    plan.names = &names;
    plan.start.assign(names.size(), Kind::Numbers);
    plan.notes.assign(names.size(), 0);
    const std::vector<Keep> keep = keepOf(names, options, joined);
    for (std::size_t c = 0; c < names.size(); ++c) {
        if (keep[c] == Keep::Values) continue;
        plan.start[c] = Kind::Unread;
        plan.notes[c] = keep[c] == Keep::Notes;
    }
    if (options.firstColumn != FirstColumn::AsWritten && plan.start[0] == Kind::Numbers)
        plan.start[0] = Kind::DateTimes;
    plan.sameText = options.firstColumn == FirstColumn::SameTexts;
    plan.firstLine = reader.nextLine();
    plan.rowsHint = estimateRows(dataText);

    // The header is checked with the first chunk of the text (TextWindow); the pieces check
    // the rest.
    const unsigned pieces = csv::pieceCount(dataText.size(), options);
    if (pieces > 1 && dataStart <= csv::kWindowChunk) {
        csv::PiecesRead read =
            csv::readInPieces(dataText, plan, name, input, dialect, pieces, progress);
        if (read.outcome != Outcome::AgainInOnePiece)
            return {read.outcome, std::move(read.table), read.cutLine};
        progress.restart();
    }

    csv::ShiftedWindow<csv::TextWindow> shifted{window, dataStart};
    csv::TextWindow releaser(text, input, name, dialect, false);
    csv::ShiftedWindow<csv::TextWindow> shiftedReleaser{releaser, dataStart};
    csv::ReadRows read = csv::readRows(dataText, plan, name, dialect, shifted, shiftedReleaser);
    Parsed parsed{read.outcome, {}, read.cutLine};
    if (read.outcome == Outcome::Done)
        for (Column& c : read.columns) parsed.table.addColumn(std::move(c));
    return parsed;
}

// Reads a text with its mark, as the mark and the header say, in Windows-1252 when UTF-8
// proves wrong.
Parsed parseDialect(const Source& input, const std::string& name, const ReadOptions& options,
                    const NameIndex* joined) {
    const csv::Unmarked unmarked = csv::withoutMark(input.text());
    if (unmarked.fault)
        throw ParseError(name, csv::lineOf(unmarked.converted, unmarked.converted.size()),
                         unmarked.fault);
    // A converted text is read from memory.
    const Source converted{std::string_view(unmarked.converted)};
    const Source& source = unmarked.inMemory() ? converted : input;
    const std::string_view text = unmarked.text();
    Dialect dialect = csv::dialectOf(text);
    Parsed parsed = parseWith(text, name, source, dialect, options, joined);
    if (parsed.outcome != Outcome::AgainAsWindows1252) return parsed;
    dialect.encoding = csv::Encoding::Windows1252;
    return parseWith(text, name, source, dialect, options, joined);
}

Parsed parseText(const Source& input, const std::string& name, const ReadOptions& options,
                 const NameIndex* joined = nullptr) {
    Parsed parsed = parseDialect(input, name, options, joined);
    if (parsed.outcome == Outcome::AgainAsWritten) {
        ReadOptions plain = options;
        plain.firstColumn = FirstColumn::AsWritten;
        parsed = parseDialect(input, name, plain, joined);
    }
    return parsed;
}

Parsed readFile(const std::string& path, const ReadOptions& options, const NameIndex* joined) {
    const Source file(Source::File{path});
    return csv::readUnchanged(file, path, [&] { return parseText(file, path, options, joined); });
}

// The names of the header of a file's text, as readHeader gives them.
std::vector<std::string> headerOf(std::string_view fileText, const std::string& path) {
    const csv::Unmarked unmarked = csv::withoutMark(fileText);
    if (unmarked.fault)
        throw ParseError(path, csv::lineOf(unmarked.converted, unmarked.converted.size()),
                         unmarked.fault);
    const std::string_view text = unmarked.text();
    Dialect dialect = csv::dialectOf(text);
    // A NUL byte ends the reading at once, as it would the reading of the rows: a file of
    // them is not scanned for a line end first.
    csv::refuseNul(text, 0, csv::kWindowChunk, path, dialect);
    csv::RecordReader reader(text, path, dialect);
    if (!reader.next()) throw ParseError(path, 0, "the file is empty");
    csv::refuseNul(text, csv::kWindowChunk, reader.offset(), path, dialect);
    // The encoding, as far as the header shows it.
    for (std::string_view f : reader.fields()) {
        const auto* s = reinterpret_cast<const unsigned char*>(f.data());
        for (std::size_t i = 0; i < f.size(); ++i) {
            if (s[i] < 0x80) continue;
            const std::size_t len = csv::utf8Length(s, i, f.size());
            if (len == 0) dialect.encoding = csv::Encoding::Windows1252;
            i += len > 0 ? len - 1 : 0;
        }
    }
    return csv::headerNames(reader.fields(), dialect);
}

// The line of data row `row` of a file's text (lineOfRow).
std::size_t lineOfRowIn(std::string_view fileText, const std::string& path, std::size_t row) {
    // Records split alike in either 8-bit encoding; UTF-16 is read as the reading reads it.
    const csv::Unmarked unmarked = csv::withoutMark(fileText);
    const std::string_view text = unmarked.text();
    const Dialect dialect = csv::dialectOf(text);
    csv::RecordReader reader(text, path, dialect);
    for (std::size_t r = 0; r <= row + 1; ++r)  // the header first
        if (!reader.next()) return 0;
    return reader.recordLine();
}

}  // namespace

std::vector<std::string> readHeader(const std::string& path) {
    const Source file(Source::File{path});
    return csv::readUnchanged(file, path, [&] { return headerOf(file.text(), path); });
}

Table parseCsv(std::string_view text, const std::string& source, const ReadOptions& options) {
    return parseText(Source(text), source, options).table;
}

Table readCsv(const std::string& path, const ReadOptions& options) {
    return readFile(path, options, nullptr).table;
}

namespace {

Table readAndJoinFiles(const std::vector<std::string>& paths, const ReadOptions& options,
                       std::vector<FileRead>* files) {
    std::vector<Table> tables;
    tables.reserve(paths.size());
    std::vector<std::size_t> cutLines;
    // The names of the joined table so far, in order of first appearance (join): what to keep
    // of a column goes by its place there.
    NameIndex joined;
    // Each file its equal share of the progress.
    ReadOptions each = options;
    const double share = 1.0 / static_cast<double>(paths.size());
    for (std::size_t k = 0; k < paths.size(); ++k) {
        const std::string& p = paths[k];
        if (options.progress)
            each.progress = [&options, share, k](double done) {
                options.progress(share * (static_cast<double>(k) + done));
            };
        Parsed read = readFile(p, each, k > 0 ? &joined : nullptr);
        tables.push_back(std::move(read.table));
        cutLines.push_back(read.cutLine);
        if (k + 1 < paths.size())
            for (const Column& c : tables.back().columns()) joined.add(c.name());
    }
    const Keep keepFirst = options.keep.empty() ? options.others : options.keep.front();
    if (options.firstColumn != FirstColumn::AsWritten && keepFirst == Keep::Values &&
        tables.size() > 1) {
        // Joined by name, the first columns meet only under one name and as date-times all.
        const Table& first = tables.front();
        bool same = first.columnCount() > 0;
        for (const Table& t : tables)
            same = same && t.columnCount() > 0 && t.column(0).kind() == Kind::DateTimes &&
                   t.column(0).name() == first.column(0).name();
        if (!same) {
            ReadOptions plain = options;
            plain.firstColumn = FirstColumn::AsWritten;
            return readAndJoinFiles(paths, plain, files);
        }
    }
    if (files) {
        files->clear();
        for (std::size_t k = 0; k < tables.size(); ++k)
            files->push_back({tables[k].rowCount(), cutLines[k]});
    }
    return join(std::move(tables));
}

}  // namespace

Table readAndJoin(const std::vector<std::string>& paths, const ReadOptions& options,
                  std::vector<FileRead>* files) {
    if (paths.empty()) throw ParseError("input", 0, "no files to read");
    try {
        return readAndJoinFiles(paths, options, files);
    } catch (const std::bad_alloc&) {
        throw OutOfMemoryError(paths);
    }
}

std::size_t lineOfRow(const std::string& path, std::size_t row) {
    const Source file(Source::File{path});
    return csv::readUnchanged(file, path, [&] { return lineOfRowIn(file.text(), path, row); });
}

}  // namespace table
