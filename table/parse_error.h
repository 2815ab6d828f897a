#pragma once

#include <cstddef>
#include <string>

#include "table/errors.h"

namespace table {

/// Thrown when input text cannot be read as a table or a column cannot be converted.
/// what() is a complete message: "<source>: line <n>, column <c>: <reason>: '<value>'",
/// each part only when known. line() and column() are 1-based, 0 when not known; value()
/// is the offending field (control bytes shown as \xNN, long values cut), or empty.
class ParseError : public Error {
public:
    ParseError(const std::string& source, std::size_t line, const std::string& reason);
    ParseError(const std::string& source, std::size_t line, std::size_t column,
               const std::string& reason, const std::string& value);

    const std::string& source() const { return m_source; }
    std::size_t line() const { return m_line; }
    std::size_t column() const { return m_column; }
    const std::string& reason() const { return m_reason; }
    const std::string& value() const { return m_value; }

private:
    std::string m_source;
    std::size_t m_line;
    std::size_t m_column;
    std::string m_reason;
    std::string m_value;
};

}  // namespace table
