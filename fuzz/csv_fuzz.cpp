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

// Read in pieces, or with column 0 as date-times, the text gives what one plain reading and
// the date-time conversion give.
void checkReadingsAgree(std::string_view text) {
    table::ReadOptions one;
    one.pieces = 1;
    const auto [plain, fault] = read(text, one);
    table::ReadOptions pieces;
    pieces.pieces = 3;
    const auto [split, splitFault] = read(text, pieces);
    check(fault == splitFault && (!fault.empty() || same(plain, split)));
    if (!fault.empty() || plain.columnCount() == 0) return;
    for (const auto first : {table::FirstColumn::DateTimes, table::FirstColumn::SameTexts}) {
        pieces.firstColumn = first;
        const auto [dated, datedFault] = read(text, pieces);
        check(datedFault.empty() && dated.columnCount() == plain.columnCount());
        if (dated.column(0).kind() != table::Kind::DateTimes) {
            check(same(dated, plain));
            continue;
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkReadingsAgree(text);
    table::Table t;
    try {
        t = table::parseCsv(text, "fuzz");
    } catch (const table::ParseError&) {
        return 0;
    }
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
