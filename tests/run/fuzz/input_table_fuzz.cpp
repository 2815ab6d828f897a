// Fuzz target: arbitrary bytes as an input file, through the reader, the conversion of
// the data columns and the date reshaping of the line charts. Any outcome but a clean
// table or a clean error is a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "run/input_table.h"
#include "table/csv.h"
#include "table/parse_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        run::InputTable t = run::to_input_table(table::parseCsv(text, "fuzz"));
        for (size_t c = 0; c < t.columnCount(); ++c) (void)t.column(c).missingCount();
        if (t.columnCount() > 0) {
            try {
                t.toDateTimes(0);
                t.dropDuplicates(0);
                t.sortBy(0);
                t.setIndex(0);
                t.dropMissingRows();
            } catch (const table::ParseError&) {
            }
        }
    } catch (const table::ParseError&) {
    } catch (const run::InputError&) {
    }
    return 0;
}
