#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace table {

/// Thrown when input text cannot be read as a table or a column cannot be converted.
/// what() is a complete message: "<source>: line <n>: <reason>" (the line part only when
/// the fault lies on one line). line() is 1-based, 0 when the fault is not on one line.
class ParseError : public std::runtime_error {
public:
    ParseError(const std::string& source, std::size_t line, const std::string& reason);

    const std::string& source() const { return m_source; }
    std::size_t line() const { return m_line; }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_source;
    std::size_t m_line;
    std::string m_reason;
};

}  // namespace table
