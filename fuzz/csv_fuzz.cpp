// libFuzzer target for the CSV reader and the column operations that follow it in a run.
// Any exception other than table::ParseError, a crash or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "table/csv.h"
#include "table/parse_error.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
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
        line.dropDuplicates(0);
        line.sortBy(0);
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
