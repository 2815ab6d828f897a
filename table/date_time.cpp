#include "table/date_time.h"

#include "table/parse_error.h"

namespace table {

Column parseDateTimes(const Column& texts, const std::string& source) {
    throw ParseError(source, 0, "not implemented yet (" + texts.name() + ")");
}

std::optional<std::int64_t> parseIsoDateTime(std::string_view) { return std::nullopt; }

std::int64_t toMicros(int, unsigned, unsigned, unsigned, unsigned, unsigned, std::int64_t) {
    return 0;
}

std::string formatDateTime(std::int64_t) { return {}; }

}  // namespace table
