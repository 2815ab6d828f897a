#include "table/parse_error.h"

namespace table {
namespace {

std::string compose(const std::string& source, std::size_t line, const std::string& reason) {
    std::string text = source;
    if (line > 0) text += ": line " + std::to_string(line);
    text += ": " + reason;
    return text;
}

}  // namespace

ParseError::ParseError(const std::string& source, std::size_t line, const std::string& reason)
    : std::runtime_error(compose(source, line, reason)),
      m_source(source),
      m_line(line),
      m_reason(reason) {}

}  // namespace table
