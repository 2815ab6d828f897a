// libFuzzer target for the CSV reader and the column operations that follow it in a run.
// Any exception other than table::ParseError, a crash or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "table/csv.h"
#include "table/parse_error.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool sameCells(const table::Column& a, const table::Column& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t r = 0; r < a.size(); ++r)
        if (a.isMissing(r) != b.isMissing(r) || a.toText(r) != b.toText(r)) return false;
    return true;
}

bool same(const table::Table& a, const table::Table& b) {
    if (a.columnCount() != b.columnCount() || a.rowCount() != b.rowCount()) return false;
    for (std::size_t c = 0; c < a.columnCount(); ++c) {
        const table::Column &x = a.column(c), &y = b.column(c);
        if (x.name() != y.name() || x.kind() != y.kind() || !sameCells(x, y)) return false;
    }
    return true;
}

// The table or the message of a reading with `options`.
std::pair<table::Table, std::string> read(std::string_view text,
                                          const table::ReadOptions& options) {
    try {
        return {table::parseCsv(text, "fuzz", options), {}};
    } catch (const table::ParseError& e) {
        return {{}, e.what()};
    }
}

// Read in three pieces, the text gives the table or the fault of one plain reading (`plain`,
// or its `fault`).
void checkPiecesAgree(std::string_view text, const table::Table& plain, const std::string& fault) {
    table::ReadOptions pieces;
    pieces.pieces = 3;
    const auto [split, splitFault] = read(text, pieces);
    check(fault == splitFault && (!fault.empty() || same(plain, split)));
}

// Read in pieces with column 0 as date-times (`first`), the text gives what the plain reading
// and the date-time conversion give.
void checkDatesAgree(std::string_view text, const table::Table& plain, const std::string& fault,
                     table::FirstColumn first) {
    if (!fault.empty() || plain.columnCount() == 0) return;
    table::ReadOptions pieces;
    pieces.pieces = 3;
    pieces.firstColumn = first;
    const auto [dated, datedFault] = read(text, pieces);
    check(datedFault.empty() && dated.columnCount() == plain.columnCount());
    if (dated.column(0).kind() != table::Kind::DateTimes) {
        check(same(dated, plain));
        return;
    }
    for (std::size_t c = 1; c < plain.columnCount(); ++c)
        check(sameCells(dated.column(c), plain.column(c)));
    if (first == table::FirstColumn::SameTexts) {
        check(sameCells(dated.column(0), plain.column(0)));
    } else {
        table::Table converted = plain;
        converted.toDateTimes(0);
        check(sameCells(dated.column(0), converted.column(0)));
    }
}

// Read in `pieces` with some columns left unread (the pattern taken from the text's length),
// the text gives the same fault, the same kept columns, and notes that say what the full
// reading says.
void checkSkippingAgrees(std::string_view text, const table::Table& plain, const std::string& fault,
                         unsigned pieces) {
    const table::Keep kinds[] = {table::Keep::Values, table::Keep::Notes, table::Keep::Nothing};
    table::ReadOptions some;
    for (std::size_t c = 0, k = text.size(); c < 4; ++c, k /= 3) some.keep.push_back(kinds[k % 3]);
    some.others = kinds[text.size() % 2 + 1];
    some.pieces = pieces;
    const auto [skipped, skippedFault] = read(text, some);
    check(fault == skippedFault);
    if (!fault.empty()) return;
    check(skipped.columnCount() == plain.columnCount() && skipped.rowCount() == plain.rowCount());
    for (std::size_t c = 0; c < plain.columnCount(); ++c) {
        const table::Keep keep = c < some.keep.size() ? some.keep[c] : some.others;
        const table::Column &x = plain.column(c), &y = skipped.column(c);
        check(x.name() == y.name());
        if (keep == table::Keep::Values) {
            check(x.kind() == y.kind() && sameCells(x, y));
            continue;
        }
        check(y.kind() == table::Kind::Unread && y.size() == x.size());
        check(y.hasNotes() == (keep == table::Keep::Notes));
        if (!y.hasNotes()) continue;
        table::Table numbers;  // the column alone: a copy of the table a column is square
        numbers.addColumn(x);
        numbers.toNumbers(0);
        const table::Column& n = numbers.column(0);
        for (std::size_t r = 0; r < x.size(); ++r) {
            const std::uint8_t note = y.notes()[r];
            check(((note & table::kNoteMissing) != 0) == x.isMissing(r));
            check(((note & (table::kNoteMissing | table::kNoteNotNumber)) != 0) == n.isMissing(r));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // One plain reading serves the check and what follows: a text this small is read in one
    // piece anyway.
    table::ReadOptions one;
    one.pieces = 1;
    auto [t, fault] = read(text, one);
    // Each input takes one of the checks, chosen by its length: a reading costs more than the
    // fuzzer's own work, and mutations change lengths all the time, so every check is reached
    // while an input costs two readings rather than six.
    switch (size % 5) {
        case 0:
            checkPiecesAgree(text, t, fault);
            break;
        case 1:
            checkDatesAgree(text, t, fault, table::FirstColumn::DateTimes);
            break;
        case 2:
            checkDatesAgree(text, t, fault, table::FirstColumn::SameTexts);
            break;
        default:
            checkSkippingAgrees(text, t, fault, size % 5 == 3 ? 1 : 3);
            break;
    }
    if (!fault.empty()) return 0;
    check(t.columnCount() > 0);
    const std::size_t rows = t.rowCount();
    for (const auto& c : t.columns()) {
        check(c.size() == rows);
        check(c.kind() != table::Kind::DateTimes);
    }
    // What the chart kinds do to a table.
    table::Table line = t;
    try {
        line.toDateTimes(0);
        table::Table once = line;
        line.dropDuplicates(0);
        line.sortBy(0);
        once.dropDuplicatesAndSort(0);
        check(same(once, line));
        line.setIndex(0);
        const auto& when = line.index()->dateTimes();
        for (std::size_t i = 1; i < when.size(); ++i)
            check(when[i] == table::kMissingTime || when[i - 1] <= when[i]);
    } catch (const table::ParseError&) {
    }
    for (std::size_t c = 1; c < t.columnCount(); ++c) t.toNumbers(c);
    t.dropMissingRows();
    for (const auto& c : t.columns()) check(c.missingCount() == 0);
    if (t.columnCount() > 1) {
        t.sortBy(1);
        t.dropDuplicates(t.columnCount() - 1);
    }
    line.takeIndex();
    const table::Table joined = table::join({t, line});
    for (const auto& c : joined.columns()) check(c.size() == t.rowCount() + line.rowCount());
    return 0;
}
