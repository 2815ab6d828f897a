#include "table/csv.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "base/fork_join.h"
#include "table/date_time.h"
#include "table/number.h"
#include "table/parse_error.h"
#include "table/text_encoding.h"

namespace table {
namespace {

enum class Encoding { Utf8, Windows1252 };

// How a file is written. The separator is settled from the header before reading; the
// encoding may turn from UTF-8 to Windows-1252 while reading (TextWindow).
struct Dialect {
    char separator = ',';
    bool decimalComma = false;  // "12,5" is 12.5
    Encoding encoding = Encoding::Utf8;
};

// Thrown inside the reader when text that looked like UTF-8 proves not to be after UTF-8
// characters were already taken: the file is read again, as Windows-1252.
struct ReadAgainAsWindows1252 {};

// Thrown when column 0 was to be read as date-times and holds a value of another form: the
// text is read again without that.
struct NotPlainDates {};

// Thrown inside one piece of a reading in pieces when the piece cannot be read apart from the
// rest of the text (a quote, which may span lines; bytes beyond ASCII, whose encoding the
// whole text settles): the text is read again in one piece.
struct ReadInOnePiece {};

// The bytes a reading has passed, told to ReadOptions::progress as a share of the text. The
// windows that follow the parse add to it once per chunk, from every piece's thread.
class ReadProgress {
public:
    ReadProgress(const std::function<void(double)>& report, std::size_t total)
        : m_report(report ? &report : nullptr), m_total(std::max<std::size_t>(1, total)) {}

    void add(std::size_t bytes) {
        if (!m_report || bytes == 0) return;
        const std::size_t done = m_done.fetch_add(bytes, std::memory_order_relaxed) + bytes;
        (*m_report)(std::min(1.0, static_cast<double>(done) / static_cast<double>(m_total)));
    }
    void restart() { m_done.store(0, std::memory_order_relaxed); }

private:
    const std::function<void(double)>* m_report;
    std::size_t m_total;
    std::atomic<std::size_t> m_done{0};
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Maps the pages of a mapped file's text[from, to) in one call, ahead of the parser, instead
// of one fault per few pages. A hint: where the kernel cannot, the pages fault in as read.
void mapAhead(const char* from, const char* to) {
#ifndef MADV_POPULATE_READ
    constexpr int MADV_POPULATE_READ = 22;
#endif
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(from) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(to);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_READ);
}

std::size_t lineOf(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

// A raw field as UTF-8, for the texts of the table and for messages.
std::string asUtf8(std::string_view raw, const Dialect& d) {
    if (d.encoding == Encoding::Utf8) return std::string(raw);
    std::string out;
    appendWindows1252AsUtf8(out, raw);
    return out;
}

// The 1-based column and the text of the field that holds text[offset], counted from the
// start of its line.
std::pair<std::size_t, std::string_view> fieldAt(std::string_view text, std::size_t offset,
                                                 char sep) {
    std::size_t start = offset;
    while (start > 0 && text[start - 1] != '\n') --start;
    std::size_t column = 1, fieldStart = start;
    bool quoted = false;
    for (std::size_t i = start; i < offset; ++i) {
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (text[i] == sep && !quoted) {
            ++column;
            fieldStart = i + 1;
        }
    }
    std::size_t end = offset;
    while (end < text.size() && text[end] != '\n' && !(text[end] == sep && !quoted)) {
        if (text[end] == '"') quoted = !quoted;
        ++end;
    }
    if (end > fieldStart && text[end - 1] == '\r') --end;
    return {column, text.substr(fieldStart, end - fieldStart)};
}

// The field separator, from the first non-blank line: a comma when the header holds one
// outside quotes, else a semicolon or a tab, whichever it holds more of (a comma when it
// holds neither: one column).
char detectSeparator(std::string_view text) {
    std::size_t i = 0;
    for (;;) {
        std::size_t e = i;
        while (e < text.size() && (isBlank(text[e]) || text[e] == '\r')) ++e;
        if (e < text.size() && text[e] == '\n') {
            i = e + 1;
            continue;
        }
        i = e;  // the header's first character, blanks skipped
        break;
    }
    std::size_t commas = 0, semicolons = 0, tabs = 0, pendingTabs = 0;
    bool quoted = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == '\n' || c == '\r') break;
            commas += c == ',';
            semicolons += c == ';';
            // Tabs count between fields, not as blanks at the end of the line.
            if (c == '\t') {
                ++pendingTabs;
            } else if (c != ' ') {
                tabs += pendingTabs;
                pendingTabs = 0;
            }
        }
    }
    if (commas > 0) return ',';
    if (semicolons == 0 && tabs == 0) return ',';
    return semicolons >= tabs ? ';' : '\t';
}

// True when 64 bytes are all ASCII and none is NUL, the common case checked in bulk.
inline bool asciiWithoutNul64(const unsigned char* p) {
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    __m128i bad = zero;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        bad = _mm_or_si128(bad, _mm_or_si128(v, _mm_cmpeq_epi8(v, zero)));
    }
    return _mm_movemask_epi8(bad) == 0;
#else
    std::uint64_t bad = 0;
    for (int k = 0; k < 8; ++k) {
        std::uint64_t w;
        std::memcpy(&w, p + 8 * k, 8);
        bad |= w | ((w - 0x0101010101010101ULL) & ~w);
    }
    return (bad & 0x8080808080808080ULL) == 0;
#endif
}

// The length of the UTF-8 character at s[i] (lead byte >= 0x80), or 0 when it is not one:
// a stray or cut sequence, an overlong form, a surrogate, a value past U+10FFFF.
std::size_t utf8Length(const unsigned char* s, std::size_t i, std::size_t size) {
    const unsigned c = s[i];
    std::size_t len = 0;
    unsigned cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > size) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned cc = s[i + k];
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// Follows the parse position through the text: checks the encoding a little ahead of it
// and, when the text is a mapped file, gives back the pages behind it, so that a read
// holds only a slice of the file in memory at a time.
// Text that is not UTF-8 turns the dialect to Windows-1252; when UTF-8 characters came
// before, ReadAgainAsWindows1252 is thrown. A NUL byte is an error in either encoding.
class TextWindow {
public:
    TextWindow(std::string_view text, const std::string& source, const char* mapBase,
               Dialect& dialect, bool check = true, ReadProgress* progress = nullptr)
        : m_text(text),
          m_source(source),
          m_mapBase(mapBase),
          m_released(mapBase),
          m_dialect(dialect),
          m_check(check),
          m_progress(progress) {}

    /// The parser has finished everything before text offset `offset`.
    void advance(std::size_t offset) {
        if (offset >= m_next) step(offset);
    }

    /// Checks the rest of the text.
    void finish() {
        if (m_check) m_checked = check(m_checked, m_text.size());
        tell(m_text.size());
    }

private:
    static constexpr std::size_t kChunk = std::size_t{1} << 20;

    void step(std::size_t offset) {
        const std::size_t ahead = std::min(m_text.size(), offset + 2 * kChunk);
        if (m_mapBase && ahead > m_mapped) {
            mapAhead(m_text.data() + std::max(m_mapped, offset), m_text.data() + ahead);
            m_mapped = ahead;
        }
        if (m_check) m_checked = check(m_checked, ahead);
        tell(offset);
        m_next = offset + kChunk;
        if (m_mapBase) {
            const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
            const auto upTo =
                reinterpret_cast<std::uintptr_t>(m_text.data() + offset) & ~(page - 1);
            const auto from = reinterpret_cast<std::uintptr_t>(m_released);
            if (upTo > from) {
                // The pages stay in the page cache; touching them again reads them back.
                ::madvise(const_cast<char*>(m_released), upTo - from, MADV_DONTNEED);
                m_released = reinterpret_cast<const char*>(upTo);
            }
        }
    }

    // Checks text[from, to), going on past `to` to the end of a character that crosses it;
    // gives the offset where it stopped.
    std::size_t check(std::size_t from, std::size_t to) {
        const auto* s = reinterpret_cast<const unsigned char*>(m_text.data());
        std::size_t i = from;
        while (i < to) {
            if (m_dialect.encoding == Encoding::Windows1252) {
                const void* nul = std::memchr(s + i, 0, to - i);
                if (nul)
                    failNul(static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - s));
                return to;
            }
            if (i + 64 <= to && asciiWithoutNul64(s + i)) {
                i += 64;
                continue;
            }
            const unsigned c = s[i];
            if (c == 0) failNul(i);
            if (c < 0x80) {
                ++i;
                continue;
            }
            const std::size_t len = utf8Length(s, i, m_text.size());
            if (len == 0) {
                // Everything before was ASCII, read alike in both encodings: go on.
                if (m_sawUtf8) throw ReadAgainAsWindows1252{};
                m_dialect.encoding = Encoding::Windows1252;
                continue;
            }
            m_sawUtf8 = true;
            i += len;
        }
        return i;
    }

    void tell(std::size_t offset) {
        if (m_progress && offset > m_told) {
            m_progress->add(offset - m_told);
            m_told = offset;
        }
    }

    [[noreturn]] void failNul(std::size_t offset) const {
        const auto [column, field] = fieldAt(m_text, offset, m_dialect.separator);
        throw ParseError(m_source, lineOf(m_text, offset), column, "a NUL byte: not a text file",
                         asUtf8(field, m_dialect));
    }

    std::string_view m_text;
    const std::string& m_source;
    const char* m_mapBase;
    const char* m_released;
    Dialect& m_dialect;
    bool m_check;
    ReadProgress* m_progress;
    std::size_t m_told = 0;  // bytes told to m_progress
    bool m_sawUtf8 = false;
    std::size_t m_checked = 0;
    std::size_t m_next = 0;
    std::size_t m_mapped = 0;
};

// Splits the text into records of fields. Unquoted lines go through a memchr fast path;
// a line holding a quote goes through the quote-aware path, which may span lines.
// Blanks (spaces, and tabs unless they separate) around unquoted fields are dropped.
class RecordReader {
public:
    /// `firstLine` is the line number of the first line of `text` in its file.
    RecordReader(std::string_view text, const std::string& source, const Dialect& dialect,
                 std::size_t firstLine = 1)
        : m_text(text),
          m_source(source),
          m_dialect(dialect),
          m_sep(dialect.separator),
          m_tab(dialect.separator == '\t' ? ' ' : '\t'),
          m_line(firstLine),
          m_recordLine(firstLine) {}

    /// Reads the next non-blank record into fields(); false at the end of the text.
    bool next() {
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
            advanceLine(nl, end);
            // One field of blanks only, no separator: a blank line.
            if (m_fields.size() == 1 && m_fields.front().empty()) {
                m_fields.clear();
                continue;
            }
            return true;
        }
        return false;
    }

    const std::vector<std::string_view>& fields() const { return m_fields; }
    std::size_t recordLine() const { return m_recordLine; }
    std::size_t offset() const { return m_pos; }
    std::size_t nextLine() const { return m_line; }

private:
    // A space, or a tab where tabs do not separate (m_tab is then a second space).
    bool blank(char c) const { return c == ' ' || c == m_tab; }

    std::string_view trimmed(std::string_view s) const {
        while (!s.empty() && blank(s.front())) s.remove_prefix(1);
        while (!s.empty() && blank(s.back())) s.remove_suffix(1);
        return s;
    }

    void advanceLine(const char* nl, const char* end) {
        m_pos = static_cast<std::size_t>((nl ? nl + 1 : end) - m_text.data());
        ++m_line;
    }

    void addTrimmed(const char* fs, const char* fe) {
        while (fs < fe && blank(*fs)) ++fs;
        while (fe > fs && blank(fe[-1])) --fe;
        m_fields.emplace_back(fs, static_cast<std::size_t>(fe - fs));
    }

    // Splits the line that starts at `start` into trimmed fields, in one pass that finds its
    // separators, its end and any quote together. Gives false, with no fields, when the line
    // holds a quote (splitQuoted reads it); otherwise sets `nl` to its line end (null at the
    // end of the text). A CR before the line end is not part of the last field.
    bool splitPlainLine(const char* start, const char* end, const char*& nl) {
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

    // The raw text from `from` to the next separator or line end, for a message.
    std::string_view rawField(std::size_t from) const {
        std::size_t e = from;
        while (e < m_text.size() && m_text[e] != m_sep && m_text[e] != '\n' && m_text[e] != '\r')
            ++e;
        return m_text.substr(from, e - from);
    }

    [[noreturn]] void fail(std::size_t line, const char* reason, std::string_view value) const {
        throw ParseError(m_source, line, m_spans.size() + 1, reason, asUtf8(value, m_dialect));
    }

    // Fields are unquoted into m_scratch; views are made once the record is complete.
    void splitQuoted() {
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

    std::string_view m_text;
    const std::string& m_source;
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

std::vector<std::string> distinctNames(const std::vector<std::string_view>& fields) {
    std::unordered_set<std::string> original;
    for (std::string_view f : fields) original.emplace(f);
    std::unordered_set<std::string> used;
    std::vector<std::string> names;
    for (std::string_view f : fields) {
        std::string name(f);
        if (used.count(name)) {
            for (int k = 1;; ++k) {
                std::string candidate = name + "." + std::to_string(k);
                if (!used.count(candidate) && !original.count(candidate)) {
                    name = std::move(candidate);
                    break;
                }
            }
        }
        used.insert(name);
        names.push_back(std::move(name));
    }
    return names;
}

// A finite number, as a whole field; the common forms in one from_chars call.
inline bool fieldNumber(std::string_view f, double& value) {
    if (readPlainDecimal(f, value)) return true;
    const char* last = f.data() + f.size();
    const auto [end, ec] = std::from_chars(f.data(), last, value, std::chars_format::general);
    if (ec == std::errc() && end == last && std::isfinite(value)) return true;
    if (!f.empty() && f.front() == '+') {
        if (const auto v = readNumber(f)) {
            value = *v;
            return true;
        }
    }
    return false;
}

// A number with a decimal comma ("12,5" is 12.5) or a point, in one parse.
bool decimalCommaNumber(std::string_view f, double& value) {
    if (f.empty()) return false;  // a missing field has no data pointer for memchr
    const void* comma = std::memchr(f.data(), ',', f.size());
    if (!comma) return fieldNumber(f, value);
    char buf[64];
    if (f.size() > sizeof buf) return false;
    std::memcpy(buf, f.data(), f.size());
    // A second comma or a point besides stops the parse short: not a number.
    buf[static_cast<const char*>(comma) - f.data()] = '.';
    return fieldNumber(std::string_view(buf, f.size()), value);
}

// True when `f`, blanks at both ends aside, holds only characters that a number of any
// form read here may hold (a decimal comma included): false for dates and words at the first
// character that no number has.
bool numberCharacters(std::string_view f) {
    while (!f.empty() && isBlank(f.front())) f.remove_prefix(1);
    while (!f.empty() && isBlank(f.back())) f.remove_suffix(1);
    for (const char c : f) {
        const bool digit = static_cast<unsigned>(c) - unsigned{'0'} < 10;
        if (!digit && c != '.' && c != ',' && c != '-' && c != '+' && c != 'e' && c != 'E')
            return false;
    }
    return true;
}

bool hasHighByte(std::string_view f) {
    for (const char c : f)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Builds one column. It stays numbers until a value that is neither a number nor a missing
// marker turns up at some row; from there on it collects texts, and the rows before it get
// their texts from one second reading of the file after the first (see parseText), shared
// by all such columns, so that wide files with late texts stay linear.
// Texts are kept as UTF-8, and in a file with decimal commas a number among texts is kept
// with a point, so that the column still converts to numbers later.
class ColumnBuilder {
public:
    /// `start`: Numbers (turning to texts at the first text), Texts from the first row,
    /// DateTimes in the form of readPlainDateTime (NotPlainDates at any other value; with
    /// `sameText` only values that formatDateTime writes back alike), or Unread (no values;
    /// with `notes`, a Note per row). With `numbersOut`, `timesOut` or `notesOut`, the value
    /// of row r goes to out[r] rather than into the column, as long as the column holds
    /// numbers, date-times or notes.
    ColumnBuilder(std::string name, Kind start, bool sameText, std::size_t rowsHint,
                  std::size_t dataBytes, const Dialect& dialect, double* numbersOut = nullptr,
                  std::int64_t* timesOut = nullptr, bool notes = false,
                  std::uint8_t* notesOut = nullptr)
        : m_rowsHint(rowsHint),
          m_dataBytes(dataBytes),
          m_dialect(&dialect),
          m_sameText(sameText),
          m_notes(start == Kind::Unread && notes),
          m_numbersOut(start == Kind::Numbers ? numbersOut : nullptr),
          m_timesOut(start == Kind::DateTimes ? timesOut : nullptr),
          m_notesOut(m_notes ? notesOut : nullptr) {
        m_column = start == Kind::Unread ? Column::unread(std::move(name), 0)
                                         : Column::missing(std::move(name), start, 0);
        if (m_notes && !m_notesOut) m_noteValues.reserve(rowsHint);
        if (!m_numbersOut && !m_timesOut && start != Kind::Unread)
            m_column.reserve(rowsHint, start == Kind::Texts ? textBytes(rowsHint, 16) : 0);
    }

    void add(std::string_view f, std::size_t row) {
        switch (m_column.kind()) {
            case Kind::Numbers:
                addNumberOrFlip(f, row);
                break;
            case Kind::Texts:
                addText(f);
                break;
            case Kind::DateTimes:
                addDateTime(f, row);
                break;
            case Kind::Unread:
                if (m_notes) addNote(f, row);
                break;
        }
    }

    Kind kind() const { return m_column.kind(); }
    /// The values went to the buffer given at construction, not into the column.
    bool wroteOut() const { return m_numbersOut || m_timesOut || m_notesOut; }

    // Whether the value is missing, and whether a column of it converted to numbers
    // (Table::toNumbers) would hold a number: a number of the dialect, or, among texts,
    // one that readNumber reads (a text keeps its bytes but for a decimal comma, which only
    // a number of the dialect holds). The common short number needs no more than
    // readPlainDecimal; the rest is kept out of add(), which stays small enough to inline.
    void addNote(std::string_view f, std::size_t row) {
        double v;
        const std::uint8_t note = readPlainDecimal(f, v) ? 0 : noteOfOther(f);
        if (m_notesOut)
            m_notesOut[row] = note;
        else
            m_noteValues.push_back(note);
    }

    void addNumberOrFlip(std::string_view f, std::size_t row) {
        double v;
        if (m_dialect->decimalComma ? decimalCommaNumber(f, v) : fieldNumber(f, v)) {
            putNumber(row, v);
        } else if (isMissingMarker(f)) {
            putNumber(row, std::nan(""));
        } else {
            m_numbersOut = nullptr;
            m_rowsBefore = row;
            Column texts = Column::missing(m_column.name(), Kind::Texts, 0);
            texts.reserve(m_rowsHint, textBytes(m_rowsHint, f.size()));
            m_column = std::move(texts);
            m_column.appendText(stored(f));
            if (row > 0) {
                m_head = Column::missing(m_column.name(), Kind::Texts, 0);
                m_head.reserve(row, textBytes(row, f.size()));
            }
        }
    }

    void addText(std::string_view f) {
        m_column.appendText(isMissingMarker(f) ? std::string_view() : stored(f));
    }

    void addDateTime(std::string_view f, std::size_t row) {
        std::int64_t micros = 0;
        if (!readPlainDateTime(f, micros) || (m_sameText && f[10] != ' ')) {
            if (!isMissingMarker(f)) throw NotPlainDates{};
            micros = kMissingTime;
        }
        if (m_timesOut)
            m_timesOut[row] = micros;
        else
            m_column.appendTime(micros);
    }

    [[gnu::noinline]] std::uint8_t noteOfOther(std::string_view f) const {
        constexpr std::uint8_t kMissing = kNoteMissing | kNoteNotNumber;
        constexpr std::uint8_t kNotNumber = kNoteNotNumber;
        // A date, a word: no parse needed to tell.
        if (!numberCharacters(f)) return isMissingMarker(f) ? kMissing : kNotNumber;
        double v;
        if (m_dialect->decimalComma ? decimalCommaNumber(f, v) : fieldNumber(f, v)) return 0;
        if (isMissingMarker(f)) return kMissing;
        return readNumber(f) ? 0 : kNotNumber;
    }

    /// Rows before the first text, whose texts addHeadText must still give.
    std::size_t rowsBefore() const { return m_rowsBefore; }
    void addHeadText(std::string_view f) {
        m_head.appendText(isMissingMarker(f) ? std::string_view() : stored(f));
    }

    /// The column of the `rows` rows read.
    Column take(std::size_t rows) {
        if (m_column.kind() == Kind::Unread)
            return m_notes ? Column::unread(m_column.name(), std::move(m_noteValues))
                           : Column::unread(m_column.name(), rows);
        if (m_rowsBefore == 0) return std::move(m_column);
        m_head.append(m_column);
        m_column = Column();
        return std::move(m_head);
    }

private:
    std::size_t textBytes(std::size_t rows, std::size_t sampleBytes) const {
        return std::min(rows * (sampleBytes + 2), m_dataBytes) + 64;
    }

    // The field as the column keeps it; a view of m_scratch where it had to change.
    std::string_view stored(std::string_view f) {
        if (m_dialect->encoding == Encoding::Windows1252 && hasHighByte(f)) {
            m_scratch.clear();
            appendWindows1252AsUtf8(m_scratch, f);
            f = m_scratch;
        }
        double v;
        if (m_dialect->decimalComma && f.find(',') != std::string_view::npos &&
            decimalCommaNumber(f, v)) {
            if (f.data() != m_scratch.data()) m_scratch.assign(f.data(), f.size());
            std::replace(m_scratch.begin(), m_scratch.end(), ',', '.');
            f = m_scratch;
        }
        return f;
    }

    void putNumber(std::size_t row, double v) {
        if (m_numbersOut)
            m_numbersOut[row] = v;
        else
            m_column.appendNumber(v);
    }

    Column m_column;
    Column m_head;
    std::size_t m_rowsBefore = 0;
    std::size_t m_rowsHint;
    std::size_t m_dataBytes;
    const Dialect* m_dialect;
    bool m_sameText;
    bool m_notes;
    double* m_numbersOut;
    std::int64_t* m_timesOut;
    std::uint8_t* m_notesOut;
    std::vector<std::uint8_t> m_noteValues;
    std::string m_scratch;
};

// Reads a regular file through mmap, or read(2) where mapping is not possible. Anything else (a
// device such as /dev/zero, a pipe) could run without end, and is refused.
class FileText {
public:
    explicit FileText(const std::string& path) {
        // Not blocking: opening a pipe must not wait for a writer.
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (m_fd < 0)
            throw ParseError(path, 0, std::string("cannot open: ") + std::strerror(errno));
        struct stat st {};
        if (::fstat(m_fd, &st) != 0) throwErrno(path, "cannot read");
        if (!S_ISREG(st.st_mode)) {
            ::close(m_fd);
            throw ParseError(path, 0,
                             S_ISDIR(st.st_mode)
                                 ? "is a folder, not a file"
                                 : "is not a regular file (a device, pipe or socket)");
        }
        if (st.st_size > 0) {
            void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE,
                             m_fd, 0);
            if (p != MAP_FAILED) {
                m_map = p;
                m_size = static_cast<std::size_t>(st.st_size);
                ::madvise(p, m_size, MADV_SEQUENTIAL);
                return;
            }
        }
        char buf[1 << 16];
        for (;;) {
            const ssize_t got = ::read(m_fd, buf, sizeof buf);
            if (got < 0) {
                if (errno == EINTR) continue;
                throwErrno(path, "cannot read");
            }
            if (got == 0) break;
            m_buffer.append(buf, static_cast<std::size_t>(got));
        }
    }
    ~FileText() {
        if (m_map) ::munmap(m_map, m_size);
        if (m_fd >= 0) ::close(m_fd);
    }
    FileText(const FileText&) = delete;
    FileText& operator=(const FileText&) = delete;

    std::string_view text() const {
        return m_map ? std::string_view(static_cast<const char*>(m_map), m_size) : m_buffer;
    }
    /// The start of the mapping, or null when the file was read into a buffer.
    const char* mapBase() const { return static_cast<const char*>(m_map); }
    /// The open file.
    int descriptor() const { return m_fd; }

private:
    [[noreturn]] void throwErrno(const std::string& path, const char* what) {
        const int e = errno;
        ::close(m_fd);
        m_fd = -1;
        throw ParseError(path, 0, std::string(what) + ": " + std::strerror(e));
    }

    int m_fd = -1;
    void* m_map = nullptr;
    std::size_t m_size = 0;
    std::string m_buffer;
};

// Rows expected in `data`, guessed from the line ends near its start with room to spare; an
// overestimate costs only address space, an underestimate a regrowth.
std::size_t estimateRows(std::string_view data) {
    const std::string_view sample = data.substr(0, std::size_t{1} << 16);
    const std::size_t lines =
        static_cast<std::size_t>(std::count(sample.begin(), sample.end(), '\n')) + 1;
    const std::size_t rows =
        sample.size() == data.size() ? lines : data.size() / sample.size() * lines * 5 / 4 + 16;
    // Every row but the last takes at least two bytes.
    return std::min(rows, data.size() / 2 + 1);
}

// What reading the rows of a text needs besides the text: the column names and start kinds,
// and where the text stands in its file; optionally, per column, where its values go.
struct RowsSpec {
    const std::vector<std::string>* names;
    std::vector<Kind> start;              // per column: Numbers, Texts, DateTimes or Unread
    std::vector<char> notes;              // per column: an Unread column keeps notes
    bool sameText = false;                // ColumnBuilder
    std::size_t firstLine;                // of the text in its file
    std::size_t rowsHint;                 // rows to make room for
    std::size_t rowLimit = SIZE_MAX;      // rows the buffers below hold (ReadInOnePiece past)
    std::vector<double*> numbersOut;      // empty, or per column a buffer or null
    std::vector<std::int64_t*> timesOut;  // the same for date-times
    std::vector<std::uint8_t*> notesOut;  // the same for notes
};

struct ReadRows {
    std::vector<Column> columns;  // empty where the values went out (wroteOut)
    std::vector<char> wroteOut;
    std::size_t rows = 0;
};

// Reads the records of `data` (the rows after the header, or a piece of them) into columns.
// `window.advance(offset)` follows the parse position (offsets within `data`) and
// `window.finish()` ends the first pass; `releaser.advance(offset)` follows the second pass
// that gives the rows before a column's first text their texts.
template <typename Window, typename Releaser>
ReadRows readRows(std::string_view data, const RowsSpec& plan, const std::string& source,
                  const Dialect& dialect, Window& window, Releaser& releaser) {
    const std::vector<std::string>& names = *plan.names;
    const std::size_t ncols = names.size();
    std::vector<ColumnBuilder> builders;
    builders.reserve(ncols);
    for (std::size_t c = 0; c < ncols; ++c)
        builders.emplace_back(names[c], plan.start[c], plan.sameText, plan.rowsHint, data.size(),
                              dialect, plan.numbersOut.empty() ? nullptr : plan.numbersOut[c],
                              plan.timesOut.empty() ? nullptr : plan.timesOut[c],
                              plan.notes[c] != 0,
                              plan.notesOut.empty() ? nullptr : plan.notesOut[c]);

    RecordReader rows(data, source, dialect, plan.firstLine);
    std::size_t row = 0;
    while (rows.next()) {
        // More rows than the lines counted before: the text changed under the reading.
        if (row == plan.rowLimit) throw ReadInOnePiece{};
        const auto& fields = rows.fields();
        if (fields.size() > ncols)
            throw ParseError(
                source, rows.recordLine(), ncols + 1,
                std::to_string(fields.size()) + " fields, the header has " + std::to_string(ncols),
                asUtf8(fields[ncols], dialect));
        for (std::size_t c = 0; c < ncols; ++c)
            builders[c].add(c < fields.size() ? fields[c] : std::string_view(), row);
        ++row;
        window.advance(rows.offset());
    }
    window.finish();

    // The texts of the rows before each column turned into texts, in one more reading.
    std::vector<std::size_t> late;
    std::size_t headRows = 0;
    for (std::size_t c = 0; c < ncols; ++c) {
        if (builders[c].rowsBefore() == 0) continue;
        late.push_back(c);
        headRows = std::max(headRows, builders[c].rowsBefore());
    }
    if (!late.empty()) {
        RecordReader again(data, source, dialect, plan.firstLine);
        for (std::size_t r = 0; r < headRows && again.next(); ++r) {
            const auto& fs = again.fields();
            for (std::size_t c : late) {
                ColumnBuilder& b = builders[c];
                if (r < b.rowsBefore()) b.addHeadText(c < fs.size() ? fs[c] : std::string_view());
            }
            releaser.advance(again.offset());
        }
    }

    ReadRows result;
    result.rows = row;
    result.columns.reserve(ncols);
    for (auto& b : builders) {
        result.wroteOut.push_back(b.wroteOut());
        result.columns.push_back(b.wroteOut() ? Column() : b.take(row));
    }
    return result;
}

// A TextWindow seen from a part of its text that begins at `base`.
struct ShiftedWindow {
    TextWindow& window;
    std::size_t base;
    void advance(std::size_t offset) { window.advance(base + offset); }
    void finish() { window.finish(); }
};

// True when n bytes hold neither a NUL nor a byte beyond ASCII, nor a quote when `noQuotes`.
bool plainBytes(const char* text, std::size_t n, bool noQuotes) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i quote = _mm_set1_epi8(noQuotes ? '"' : 0);
    for (; i + 64 <= n; i += 64) {
        __m128i bad = zero;
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * k));
            bad = _mm_or_si128(bad, _mm_or_si128(v, _mm_or_si128(_mm_cmpeq_epi8(v, zero),
                                                                 _mm_cmpeq_epi8(v, quote))));
        }
        if (_mm_movemask_epi8(bad) != 0) return false;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == 0 || p[i] >= 0x80 || (noQuotes && p[i] == '"')) return false;
    return true;
}

// Follows the parse position through one piece of a reading in pieces: checks a little ahead
// that the piece can be read apart (plainBytes; ReadInOnePiece otherwise) and gives the pages
// of a mapped file behind it back.
class PieceWindow {
public:
    PieceWindow(std::string_view piece, const char* mapBase, bool noQuotes,
                ReadProgress* progress = nullptr)
        : m_piece(piece), m_noQuotes(noQuotes), m_progress(progress) {
        if (mapBase) {
            const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
            // From the first whole page of the piece: the one before is the previous piece's.
            m_released = (reinterpret_cast<std::uintptr_t>(piece.data()) + page - 1) & ~(page - 1);
            m_page = page;
        }
    }

    void advance(std::size_t offset) {
        if (offset < m_next) return;
        const std::size_t to = std::min(m_piece.size(), offset + 2 * kChunk);
        if (m_page && to > m_mapped) {
            mapAhead(m_piece.data() + std::max(m_mapped, offset), m_piece.data() + to);
            m_mapped = to;
        }
        if (m_check) {
            if (!plainBytes(m_piece.data() + m_checked, to - m_checked, m_noQuotes))
                throw ReadInOnePiece{};
            m_checked = to;
            tell(offset);
        }
        m_next = offset + kChunk;
        if (m_page) {
            const auto upTo =
                reinterpret_cast<std::uintptr_t>(m_piece.data() + offset) & ~(m_page - 1);
            if (upTo > m_released) {
                ::madvise(reinterpret_cast<void*>(m_released), upTo - m_released, MADV_DONTNEED);
                m_released = upTo;
            }
        }
    }
    void finish() {
        advance(m_piece.size());
        if (m_check) tell(m_piece.size());
    }
    /// The second pass: pages only, the bytes are checked.
    PieceWindow releaser() const {
        PieceWindow r = *this;
        r.m_check = false;
        r.m_next = 0;
        r.m_mapped = 0;
        return r;
    }

private:
    void tell(std::size_t offset) {
        if (m_progress && offset > m_told) {
            m_progress->add(offset - m_told);
            m_told = offset;
        }
    }

    static constexpr std::size_t kChunk = std::size_t{1} << 20;
    std::string_view m_piece;
    bool m_noQuotes;
    ReadProgress* m_progress;
    std::size_t m_told = 0;  // bytes told to m_progress
    bool m_check = true;
    std::size_t m_checked = 0;
    std::size_t m_next = 0;
    std::size_t m_mapped = 0;
    std::uintptr_t m_released = 0;
    std::uintptr_t m_page = 0;
};

// Texts smaller than this are read in one piece: threads would cost more than they save.
constexpr std::size_t kPieceBytes = std::size_t{4} << 20;

// One piece per core. The pieces cost a little more work than one reading (counting lines),
// which a busy machine still repays: its scheduler shares time per thread, not per process.
unsigned pieceCount(std::size_t bytes, const ReadOptions& options) {
    if (options.pieces > 0) return options.pieces;
    if (bytes < kPieceBytes) return 1;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min(std::size_t{cores}, bytes / (kPieceBytes / 2)));
}

// Runs job(0) .. job(n - 1), each piece on a thread of its own (on this thread alone without
// `threads`), and rethrows the first exception.
template <typename Job>
void runParallel(std::size_t n, bool threads, Job job) {
    base::forEachIndex(n, job, threads ? static_cast<unsigned>(n) : 1u);
}

std::size_t countLineEnds(std::string_view text) {
    const char* p = text.data();
    std::size_t n = text.size(), count = 0, i = 0;
#ifdef __SSE2__
    // Each match subtracts -1 from its byte lane; the lanes are summed (psadbw) before any
    // can pass 255, so no population count is needed.
    const __m128i nl = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        __m128i lanes = zero;
        const std::size_t stop = std::min(n - 15, i + 255 * 16);
        for (; i < stop; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, nl));
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < n; ++i) count += p[i] == '\n';
    return count;
}

// Lines in a piece: its line ends, and a last line without one. No piece holds more records.
// The piece of a mapped file is counted from copies read into a small buffer (`fd`, the file
// mapped at `mapBase`), which leaves the mapping untouched for the parse to map once.
std::size_t linesIn(std::string_view piece, const char* mapBase, int fd) {
    std::size_t lines = 0;
    bool counted = false;
    if (mapBase && fd >= 0) {
        constexpr std::size_t kBuffer = std::size_t{256} << 10;
        std::vector<char> buffer(kBuffer);
        const auto start = static_cast<off_t>(piece.data() - mapBase);
        std::size_t at = 0;
        while (at < piece.size()) {
            const ssize_t got = ::pread(fd, buffer.data(), std::min(kBuffer, piece.size() - at),
                                        start + static_cast<off_t>(at));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            lines += countLineEnds(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
            at += static_cast<std::size_t>(got);
        }
        counted = at == piece.size();
        if (!counted) lines = 0;
    }
    if (!counted) lines = countLineEnds(piece);
    return lines + (!piece.empty() && piece.back() != '\n');
}

// Reads the rows `data` in `count` pieces split at line ends, on as many threads, and joins
// them. The lines of each piece are counted first, so that the columns of numbers and
// date-times are made once at their full length and each piece writes its rows in place;
// a column is numbers only when it is numbers in every piece, and texts are joined.
// Gives nothing when the text must be read in one piece (quotes or bytes beyond ASCII in
// pieces, faults, whose messages must name the line as a reading from the start does).
std::optional<Table> readInPieces(std::string_view data, const RowsSpec& plan,
                                  const std::string& source, const char* mapBase, int fd,
                                  const Dialect& dialect, unsigned count, ReadProgress& progress) {
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    for (unsigned k = 1; k < count && from < data.size(); ++k) {
        const std::size_t cut = std::max(from, data.size() / count * k);
        const void* nl = std::memchr(data.data() + cut, '\n', data.size() - cut);
        if (!nl) break;
        const std::size_t to =
            static_cast<std::size_t>(static_cast<const char*>(nl) - data.data()) + 1;
        pieces.push_back(data.substr(from, to - from));
        from = to;
    }
    if (from < data.size() || pieces.empty()) pieces.push_back(data.substr(from));
    if (pieces.size() < 2) return std::nullopt;
    const std::size_t n = pieces.size();
    const std::size_t ncols = plan.names->size();
    // A small text asked for in pieces is read so, piece by piece on this thread: starting
    // threads would cost more than the reading.
    const bool threads = data.size() >= kPieceBytes;

    std::vector<std::size_t> lines(n), firstRow(n + 1, 0);
    runParallel(n, threads, [&](std::size_t k) { lines[k] = linesIn(pieces[k], mapBase, fd); });
    for (std::size_t k = 0; k < n; ++k) firstRow[k + 1] = firstRow[k] + lines[k];
    const std::size_t maxRows = firstRow[n];

    // Full-length columns, a share of them made (and their pages first touched) per core.
    std::vector<Column> full(ncols);
    runParallel(std::min(n, ncols), threads, [&](std::size_t k) {
        for (std::size_t c = k; c < ncols; c += std::min(n, ncols)) {
            if (plan.start[c] == Kind::Texts) continue;
            if (plan.start[c] == Kind::Unread) {
                if (plan.notes[c]) {
                    full[c] = Column::unread((*plan.names)[c], std::vector<std::uint8_t>());
                    full[c].reserve(maxRows);
                    full[c].notes().resize(maxRows);
                }
                continue;
            }
            full[c] = Column::missing((*plan.names)[c], plan.start[c], 0);
            full[c].reserve(maxRows);
            if (plan.start[c] == Kind::Numbers)
                full[c].numbers().resize(maxRows);
            else
                full[c].dateTimes().resize(maxRows);
        }
    });

    std::vector<ReadRows> parts(n);
    std::vector<std::exception_ptr> faults(n);
    std::vector<std::vector<Kind>> starts(n, plan.start);
    const auto readPiece = [&](std::size_t k) {
        try {
            RowsSpec s = plan;
            s.start = starts[k];
            s.rowsHint = lines[k];
            s.rowLimit = lines[k];
            s.numbersOut.assign(ncols, nullptr);
            s.timesOut.assign(ncols, nullptr);
            s.notesOut.assign(ncols, nullptr);
            for (std::size_t c = 0; c < ncols; ++c) {
                if (full[c].kind() == Kind::Numbers && full[c].size() > 0)
                    s.numbersOut[c] = full[c].numbers().data() + firstRow[k];
                else if (full[c].kind() == Kind::DateTimes)
                    s.timesOut[c] = full[c].dateTimes().data() + firstRow[k];
                else if (full[c].hasNotes())
                    s.notesOut[c] = full[c].notes().data() + firstRow[k];
            }
            PieceWindow window(pieces[k], mapBase, k > 0, &progress);
            PieceWindow releaser = window.releaser();
            parts[k] = readRows(pieces[k], s, source, dialect, window, releaser);
        } catch (...) {
            faults[k] = std::current_exception();
        }
    };
    const auto settle = [&] {
        bool fault = false;
        for (const std::exception_ptr& f : faults) {
            if (!f) continue;
            try {
                std::rethrow_exception(f);
            } catch (const NotPlainDates&) {
                throw;
            } catch (const std::bad_alloc&) {
                throw;
            } catch (...) {
                fault = true;
            }
        }
        return !fault;
    };
    runParallel(n, threads, readPiece);
    if (!settle()) return std::nullopt;

    // A column that is texts in some piece is texts in all: the pieces that read it as
    // numbers read it again, keeping each text as written.
    std::vector<char> texts(ncols, 0);
    for (const ReadRows& part : parts)
        for (std::size_t c = 0; c < ncols; ++c)
            texts[c] |= !part.wroteOut[c] && part.columns[c].kind() == Kind::Texts;
    std::vector<std::size_t> again;
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t c = 0; c < ncols; ++c)
            if (texts[c] && parts[k].wroteOut[c]) starts[k][c] = Kind::Texts;
        if (starts[k] != plan.start) again.push_back(k);
    }
    for (std::size_t c = 0; c < ncols; ++c)
        if (texts[c]) full[c] = Column();
    if (!again.empty()) {
        runParallel(again.size(), threads, [&](std::size_t i) { readPiece(again[i]); });
        if (!settle()) return std::nullopt;
    }

    // Blank lines leave gaps behind a piece's rows; the rows close up, the columns end.
    std::size_t rows = parts[0].rows;
    for (std::size_t k = 1; k < n; ++k) {
        for (Column& c : full) {
            if (rows == firstRow[k]) break;
            if (c.kind() == Kind::Numbers && c.size() > 0) {
                auto& v = c.numbers();
                std::copy_n(v.begin() + firstRow[k], parts[k].rows, v.begin() + rows);
            } else if (c.kind() == Kind::DateTimes) {
                auto& v = c.dateTimes();
                std::copy_n(v.begin() + firstRow[k], parts[k].rows, v.begin() + rows);
            } else if (c.hasNotes()) {
                auto& v = c.notes();
                std::copy_n(v.begin() + firstRow[k], parts[k].rows, v.begin() + rows);
            }
        }
        rows += parts[k].rows;
    }
    Table table;
    for (std::size_t c = 0; c < ncols; ++c) {
        if (plan.start[c] == Kind::Unread) {
            if (full[c].hasNotes()) {
                full[c].notes().resize(rows);
                table.addColumn(std::move(full[c]));
            } else {
                table.addColumn(Column::unread((*plan.names)[c], rows));
            }
            continue;
        }
        if (!texts[c]) {
            if (full[c].kind() == Kind::Numbers)
                full[c].numbers().resize(rows);
            else
                full[c].dateTimes().resize(rows);
            table.addColumn(std::move(full[c]));
            continue;
        }
        Column out = std::move(parts[0].columns[c]);
        for (std::size_t k = 1; k < n; ++k) {
            out.append(parts[k].columns[c]);
            parts[k].columns[c] = Column();
        }
        table.addColumn(std::move(out));
    }
    return table;
}

// What to keep of each of the columns `names` of a file (ReadOptions::keep), which joins
// after files whose columns were `joined` (null: read alone).
std::vector<Keep> keepOf(const std::vector<std::string>& names, const ReadOptions& options,
                         const std::vector<std::string>* joined) {
    std::vector<Keep> keep(names.size(), options.others);
    std::size_t fresh = joined ? joined->size() : 0;
    for (std::size_t c = 0; c < names.size(); ++c) {
        std::size_t pos = c;
        if (joined) {
            const auto it = std::find(joined->begin(), joined->end(), names[c]);
            pos = it != joined->end() ? static_cast<std::size_t>(it - joined->begin()) : fresh++;
        }
        if (pos < options.keep.size()) keep[c] = options.keep[pos];
    }
    return keep;
}

// Reads text whose dialect is settled but for a turn to Windows-1252 (TextWindow).
Table parseWith(std::string_view text, const std::string& source, const char* mapBase, int fd,
                Dialect& dialect, const ReadOptions& options,
                const std::vector<std::string>* joined) {
    ReadProgress progress(options.progress, text.size());
    TextWindow window(text, source, mapBase, dialect, true, &progress);
    window.advance(0);

    RecordReader reader(text, source, dialect);
    if (!reader.next()) {
        window.finish();
        throw ParseError(source, 0, "the file is empty");
    }
    std::vector<std::string> header;
    for (std::string_view f : reader.fields()) header.push_back(asUtf8(f, dialect));
    const std::vector<std::string> names =
        distinctNames(std::vector<std::string_view>(header.begin(), header.end()));
    const std::size_t dataStart = reader.offset();
    const std::string_view dataText = text.substr(dataStart);

    RowsSpec plan;
    plan.names = &names;
    plan.start.assign(names.size(), Kind::Numbers);
    plan.notes.assign(names.size(), 0);
    const std::vector<Keep> keep = keepOf(names, options, joined);
    for (std::size_t c = 0; c < names.size(); ++c) {
        if (keep[c] == Keep::Values) continue;
        plan.start[c] = Kind::Unread;
        plan.notes[c] = keep[c] == Keep::Notes;
    }
    if (options.firstColumn != FirstColumn::AsWritten && plan.start[0] == Kind::Numbers)
        plan.start[0] = Kind::DateTimes;
    plan.sameText = options.firstColumn == FirstColumn::SameTexts;
    plan.firstLine = reader.nextLine();
    plan.rowsHint = estimateRows(dataText);

    // The header is checked with the first chunk of the text (TextWindow); the pieces check
    // the rest.
    const unsigned pieces = pieceCount(dataText.size(), options);
    if (pieces > 1 && dataStart <= (std::size_t{1} << 20)) {
        if (std::optional<Table> table =
                readInPieces(dataText, plan, source, mapBase, fd, dialect, pieces, progress))
            return std::move(*table);
        progress.restart();
    }

    ShiftedWindow shifted{window, dataStart};
    TextWindow releaser(text, source, mapBase, dialect, false);
    ShiftedWindow shiftedReleaser{releaser, dataStart};
    ReadRows read = readRows(dataText, plan, source, dialect, shifted, shiftedReleaser);
    Table table;
    for (Column& c : read.columns) table.addColumn(std::move(c));
    return table;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

Table parseDialect(std::string_view text, const std::string& source, const char* mapBase, int fd,
                   const ReadOptions& options, const std::vector<std::string>* joined) {
    if (startsWith(text, "\xFF\xFE") || startsWith(text, "\xFE\xFF")) {
        const Utf16Reading utf16 = utf16ToUtf8(text.substr(2), text[0] == '\xFE');
        if (utf16.fault)
            throw ParseError(source, lineOf(utf16.text, utf16.text.size()), utf16.fault);
        Dialect dialect;
        dialect.separator = detectSeparator(utf16.text);
        dialect.decimalComma = dialect.separator == ';';
        return parseWith(utf16.text, source, nullptr, -1, dialect, options, joined);
    }
    if (startsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    Dialect dialect;
    dialect.separator = detectSeparator(text);
    dialect.decimalComma = dialect.separator == ';';
    try {
        return parseWith(text, source, mapBase, fd, dialect, options, joined);
    } catch (const ReadAgainAsWindows1252&) {
        dialect.encoding = Encoding::Windows1252;
        return parseWith(text, source, mapBase, fd, dialect, options, joined);
    }
}

Table parseText(std::string_view text, const std::string& source, const char* mapBase, int fd,
                const ReadOptions& options, const std::vector<std::string>* joined = nullptr) {
    try {
        return parseDialect(text, source, mapBase, fd, options, joined);
    } catch (const NotPlainDates&) {
        ReadOptions plain = options;
        plain.firstColumn = FirstColumn::AsWritten;
        return parseDialect(text, source, mapBase, fd, plain, joined);
    }
}

Table readFile(const std::string& path, const ReadOptions& options,
               const std::vector<std::string>* joined) {
    const FileText file(path);
    return parseText(file.text(), path, file.mapBase(), file.descriptor(), options, joined);
}

// The header's names as a reading of the whole text gives them, as far as the header shows
// the encoding.
std::vector<std::string> headerOf(std::string_view text, const std::string& source) {
    Utf16Reading utf16;
    Dialect dialect;
    if (startsWith(text, "\xFF\xFE") || startsWith(text, "\xFE\xFF")) {
        utf16 = utf16ToUtf8(text.substr(2), text[0] == '\xFE');
        if (utf16.fault)
            throw ParseError(source, lineOf(utf16.text, utf16.text.size()), utf16.fault);
        text = utf16.text;
    } else if (startsWith(text, "\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    dialect.separator = detectSeparator(text);
    RecordReader reader(text, source, dialect);
    if (!reader.next()) throw ParseError(source, 0, "the file is empty");
    for (std::string_view f : reader.fields()) {
        const auto* s = reinterpret_cast<const unsigned char*>(f.data());
        for (std::size_t i = 0; i < f.size(); ++i) {
            if (s[i] < 0x80) continue;
            const std::size_t len = utf8Length(s, i, f.size());
            if (len == 0) dialect.encoding = Encoding::Windows1252;
            i += len > 0 ? len - 1 : 0;
        }
    }
    std::vector<std::string> header;
    for (std::string_view f : reader.fields()) header.push_back(asUtf8(f, dialect));
    return distinctNames(std::vector<std::string_view>(header.begin(), header.end()));
}

}  // namespace

std::vector<std::string> readHeader(const std::string& path) {
    const FileText file(path);
    return headerOf(file.text(), path);
}

Table parseCsv(std::string_view text, const std::string& source, const ReadOptions& options) {
    return parseText(text, source, nullptr, -1, options);
}

Table readCsv(const std::string& path, const ReadOptions& options) {
    return readFile(path, options, nullptr);
}

Table readAndJoin(const std::vector<std::string>& paths, const ReadOptions& options,
                  std::vector<std::size_t>* rowsPerFile) {
    if (paths.empty()) throw ParseError("input", 0, "no files to read");
    std::vector<Table> tables;
    tables.reserve(paths.size());
    // The names of the joined table so far, in order of first appearance (join): what to keep
    // of a column goes by its place there.
    std::vector<std::string> joined;
    // Each file its equal share of the progress.
    ReadOptions each = options;
    const double share = 1.0 / static_cast<double>(paths.size());
    for (std::size_t k = 0; k < paths.size(); ++k) {
        const std::string& p = paths[k];
        if (options.progress)
            each.progress = [&options, share, k](double done) {
                options.progress(share * (static_cast<double>(k) + done));
            };
        tables.push_back(readFile(p, each, &joined));
        for (const Column& c : tables.back().columns())
            if (std::find(joined.begin(), joined.end(), c.name()) == joined.end())
                joined.push_back(c.name());
    }
    const Keep keepFirst = options.keep.empty() ? options.others : options.keep.front();
    if (options.firstColumn != FirstColumn::AsWritten && keepFirst == Keep::Values &&
        tables.size() > 1) {
        // Joined by name, the first columns meet only under one name and as date-times all.
        const Table& first = tables.front();
        bool same = first.columnCount() > 0;
        for (const Table& t : tables)
            same = same && t.columnCount() > 0 && t.column(0).kind() == Kind::DateTimes &&
                   t.column(0).name() == first.column(0).name();
        if (!same) {
            ReadOptions plain = options;
            plain.firstColumn = FirstColumn::AsWritten;
            return readAndJoin(paths, plain, rowsPerFile);
        }
    }
    if (rowsPerFile) {
        rowsPerFile->clear();
        for (const Table& t : tables) rowsPerFile->push_back(t.rowCount());
    }
    return join(std::move(tables));
}

std::size_t lineOfRow(const std::string& path, std::size_t row) {
    const FileText file(path);
    std::string_view text = file.text();
    // Records split alike in either 8-bit encoding; UTF-16 is read as the reading reads it.
    Utf16Reading utf16;
    if (startsWith(text, "\xFF\xFE") || startsWith(text, "\xFE\xFF")) {
        utf16 = utf16ToUtf8(text.substr(2), text[0] == '\xFE');
        text = utf16.text;
    } else if (startsWith(text, "\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    Dialect dialect;
    dialect.separator = detectSeparator(text);
    RecordReader reader(text, path, dialect);
    for (std::size_t r = 0; r <= row + 1; ++r)  // the header first
        if (!reader.next()) return 0;
    return reader.recordLine();
}

}  // namespace table
