/*
 * Composes a parse error's message from whichever of source, line and column are known. It keeps a
 * one-line copy of the offending value, with control bytes escaped and cut near 40 bytes, both in
 * the message and in value().
 */
#include "table/parse_error.h"

#include <cstdio>

namespace table {
namespace {

// The value as it can be shown on one line: control bytes escaped, at most 40 bytes (cut
// before a UTF-8 continuation byte, not inside a character).
std::string shown(const std::string& value) {
    constexpr std::size_t kMax = 40;
    std::string out;
    std::size_t i = 0;
    // Each control byte and DEL is written as four characters such as \x0A, so the shown text can
    // be longer than 40 characters.
    for (; i < value.size() && i < kMax; ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    // If the cut fell inside a multibyte UTF-8 character, its remaining continuation bytes are
    // copied too, so no character is split. "..." marks that more followed.
    while (i < value.size() && (static_cast<unsigned char>(value[i]) & 0xC0) == 0x80)
        out += value[i++];
    if (i < value.size()) out += "...";
    return out;
}

std::string compose(const std::string& source, std::size_t line, std::size_t column,
                    const std::string& reason, const std::string& value) {
    std::string text = source;
    if (line > 0) text += ": line " + std::to_string(line);
    if (column > 0) text += (line > 0 ? ", column " : ": column ") + std::to_string(column);
    text += ": " + reason;
    if (!value.empty()) text += ": '" + value + "'";
    return text;
}

}  // namespace

ParseError::ParseError(const std::string& source, std::size_t line, const std::string& reason)
    : ParseError(source, line, 0, reason, std::string()) {}

ParseError::ParseError(const std::string& source, std::size_t line, std::size_t column,
                       const std::string& reason, const std::string& value)
    : Error(compose(source, line, column, reason, shown(value))),
      m_source(source),
      m_line(line),
      m_column(column),
      m_reason(reason),
      m_value(shown(value)) {}

}  // namespace table
