#include "table/csv.h"

#include "table/parse_error.h"

namespace table {

Table parseCsv(std::string_view, const std::string& source) {
    throw ParseError(source, 0, "not implemented yet");
}

Table readCsv(const std::string& path) { return parseCsv({}, path); }

Table readAndJoin(const std::vector<std::string>& paths) {
    std::vector<Table> tables;
    for (const auto& p : paths) tables.push_back(readCsv(p));
    return join(tables);
}

}  // namespace table
