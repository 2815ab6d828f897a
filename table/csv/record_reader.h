#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table/csv/dialect.h"

namespace table::csv {

/// Splits a text into records of fields. Unquoted lines go through a SIMD fast path that finds
/// separators, line ends and quotes together; a line holding a quote goes through the
/// quote-aware path, which may span lines. Blanks (spaces, and tabs unless they separate)
/// around unquoted fields are dropped. Throws ParseError naming `name` on an unterminated
/// quote or text after a closing quote.
class RecordReader {
public:
    /// `firstLine` is the line number of the first line of `text` in its file.
    RecordReader(std::string_view text, const std::string& name, const Dialect& dialect,
                 std::size_t firstLine = 1)
        : m_text(text),
          m_name(name),
          m_dialect(dialect),
          m_sep(dialect.separator),
          m_tab(dialect.separator == '\t' ? ' ' : '\t'),
          m_line(firstLine),
          m_recordLine(firstLine) {}

    /// Reads the next non-blank record into fields(); false at the end of the text.
    bool next();

    const std::vector<std::string_view>& fields() const { return m_fields; }
    /// The line the last record began on.
    std::size_t recordLine() const { return m_recordLine; }
    /// The offset in the text after the last record.
    std::size_t offset() const { return m_pos; }
    /// The line after the last record.
    std::size_t nextLine() const { return m_line; }

private:
    // A space, or a tab where tabs do not separate (m_tab is then a second space).
    bool blank(char c) const { return c == ' ' || c == m_tab; }
    std::string_view trimmed(std::string_view s) const;
    // Called for every field of a plain line: kept inline in the scanning loop.
    [[gnu::always_inline]] void addTrimmed(const char* fs, const char* fe) {
        while (fs < fe && blank(*fs)) ++fs;
        while (fe > fs && blank(fe[-1])) --fe;
        m_fields.emplace_back(fs, static_cast<std::size_t>(fe - fs));
    }
    // The fast path of next(), kept inline there.
    [[gnu::always_inline]] inline bool splitPlainLine(const char* start, const char* end,
                                                      const char*& nl);
    std::string_view rawField(std::size_t from) const;
    [[noreturn]] void fail(std::size_t line, const char* reason, std::string_view value) const;
    void splitQuoted();

    std::string_view m_text;
    const std::string& m_name;
    const Dialect& m_dialect;
    char m_sep;
    char m_tab;
    std::size_t m_pos = 0;
    std::size_t m_line;
    std::size_t m_recordLine;
    std::vector<std::string_view> m_fields;
    std::string m_scratch;
    std::vector<std::pair<std::size_t, std::size_t>> m_spans;
};

}  // namespace table::csv
