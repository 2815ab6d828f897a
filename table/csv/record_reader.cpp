#include "table/csv/record_reader.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "table/parse_error.h"

namespace table::csv {

std::string_view RecordReader::trimmed(std::string_view s) const {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Splits the line that starts at `start` into trimmed fields, in one pass that finds its
// separators, its end and any quote together. Gives false, with no fields, when the line
// holds a quote (splitQuoted reads it); otherwise sets `nl` to its line end (null at the
// end of the text). A CR before the line end is not part of the last field.
bool RecordReader::splitPlainLine(const char* start, const char* end, const char*& nl) {
    const char* fieldStart = start;
    const char* p = start;
#ifdef __SSE2__
    const __m128i seps = _mm_set1_epi8(m_sep);
    const __m128i ends = _mm_set1_epi8('\n');
    const __m128i quotes = _mm_set1_epi8('"');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned atEnd = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, ends)));
        unsigned atSep = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, seps)));
        unsigned atQuote = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quotes)));
        if (atEnd) {
            const unsigned before = (atEnd & (0u - atEnd)) - 1;
            atSep &= before;
            atQuote &= before;
        }
        if (atQuote) {
            m_fields.clear();
            return false;
        }
        for (; atSep; atSep &= atSep - 1) {
            const char* sep = p + __builtin_ctz(atSep);
            addTrimmed(fieldStart, sep);
            fieldStart = sep + 1;
        }
        if (atEnd) {
            nl = p + __builtin_ctz(atEnd);
            break;
        }
    }
    if (!nl)
#endif
    {
        for (; p < end && *p != '\n'; ++p) {
            if (*p == '"') {
                m_fields.clear();
                return false;
            }
            if (*p == m_sep) {
                addTrimmed(fieldStart, p);
                fieldStart = p + 1;
            }
        }
        nl = p < end ? p : nullptr;
    }
    const char* contentEnd = nl ? nl : end;
    if (contentEnd > fieldStart && contentEnd[-1] == '\r') --contentEnd;
    addTrimmed(fieldStart, contentEnd);
    return true;
}

bool RecordReader::next() {
    m_fields.clear();
    const char* const end = m_text.data() + m_text.size();
    while (m_pos < m_text.size()) {
        const char* start = m_text.data() + m_pos;
        m_recordLine = m_line;
        const char* nl = nullptr;
        if (!splitPlainLine(start, end, nl)) {
            splitQuoted();
            return true;
        }
        m_pos = static_cast<std::size_t>((nl ? nl + 1 : end) - m_text.data());
        ++m_line;
        // One field of blanks only, no separator: a blank line.
        if (m_fields.size() == 1 && m_fields.front().empty()) {
            m_fields.clear();
            continue;
        }
        return true;
    }
    return false;
}

// The raw text from `from` to the next separator or line end, for a message.
std::string_view RecordReader::rawField(std::size_t from) const {
    std::size_t e = from;
    while (e < m_text.size() && m_text[e] != m_sep && m_text[e] != '\n' && m_text[e] != '\r') ++e;
    return m_text.substr(from, e - from);
}

void RecordReader::fail(std::size_t line, const char* reason, std::string_view value) const {
    throw ParseError(m_name, line, m_spans.size() + 1, reason, asUtf8(value, m_dialect));
}

// Fields are unquoted into m_scratch; views are made once the record is complete.
void RecordReader::splitQuoted() {
    const std::string_view t = m_text;
    const std::size_t n = t.size();
    std::size_t i = m_pos;
    m_scratch.clear();
    m_spans.clear();
    for (;;) {
        std::size_t j = i;
        while (j < n && blank(t[j])) ++j;
        const std::size_t begin = m_scratch.size();
        if (j < n && t[j] == '"') {
            const std::size_t quoteLine = m_line;
            i = j + 1;
            for (;;) {
                const std::size_t q = t.find('"', i);
                if (q == std::string_view::npos)
                    fail(quoteLine, "a quote that is never closed", rawField(j));
                for (std::size_t k = i; k < q; ++k) m_line += t[k] == '\n';
                m_scratch.append(t.data() + i, q - i);
                if (q + 1 < n && t[q + 1] == '"') {
                    m_scratch.push_back('"');
                    i = q + 2;
                    continue;
                }
                i = q + 1;
                break;
            }
            while (i < n && blank(t[i])) ++i;
            if (i < n && t[i] == '\r' && (i + 1 == n || t[i + 1] == '\n')) ++i;
            if (i < n && t[i] != m_sep && t[i] != '\n')
                fail(m_line, "text after a closing quote",
                     t.substr(j, rawField(i).data() + rawField(i).size() - (t.data() + j)));
        } else {
            // An unquoted field, quotes inside it included, up to the separator or the
            // line end.
            std::size_t e = i;
            while (e < n && t[e] != m_sep && t[e] != '\n') ++e;
            std::size_t fe = e;
            if (fe > i && t[fe - 1] == '\r' && (fe == n || t[fe] == '\n')) --fe;
            const std::string_view f = trimmed(t.substr(i, fe - i));
            m_scratch.append(f.data(), f.size());
            i = e;
        }
        m_spans.emplace_back(begin, m_scratch.size() - begin);
        if (i < n && t[i] == m_sep) {
            ++i;
            continue;
        }
        if (i < n) {  // '\n'
            ++i;
            ++m_line;
        } else {
            ++m_line;  // the last line, without a line end
        }
        break;
    }
    m_pos = i;
    for (const auto& [b, len] : m_spans) m_fields.emplace_back(m_scratch.data() + b, len);
}

}  // namespace table::csv
