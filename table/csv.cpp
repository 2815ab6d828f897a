#include "table/csv.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "table/number.h"
#include "table/parse_error.h"

namespace table {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::size_t lineOf(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
    return line;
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

// Checks that text[from, to) is UTF-8 without NUL bytes, going on past `to` to the end of
// a sequence that crosses it; gives the offset where it stopped. Throws with the line of the
// first fault.
std::size_t checkRange(std::string_view text, std::size_t from, std::size_t to,
                       const std::string& source) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = to;
    std::size_t i = from;
    auto fail = [&](const char* reason) { throw ParseError(source, lineOf(text, i), reason); };
    while (i < n) {
        if (i + 64 <= n && asciiWithoutNul64(s + i)) {
            i += 64;
            continue;
        }
        const unsigned c = s[i];
        if (c == 0) fail("a NUL byte: not a text file");
        if (c < 0x80) {
            ++i;
            continue;
        }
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
            fail("not UTF-8 text");
        }
        if (i + len > text.size()) fail("not UTF-8 text");
        for (std::size_t k = 1; k < len; ++k) {
            const unsigned cc = s[i + k];
            if ((cc & 0xC0) != 0x80) fail("not UTF-8 text");
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            fail("not UTF-8 text");
        i += len;
    }
    return i;
}

// Follows the parse position through the text: checks the encoding a little ahead of it
// and, when the text is a mapped file, gives back the pages behind it, so that a read
// holds only a slice of the file in memory at a time.
class TextWindow {
public:
    TextWindow(std::string_view text, const std::string& source, const char* mapBase)
        : m_text(text), m_source(source), m_mapBase(mapBase), m_released(mapBase) {}

    /// The parser has finished everything before text offset `offset`.
    void advance(std::size_t offset) {
        if (offset >= m_next) step(offset);
    }

    /// Checks the rest of the text.
    void finish() { m_checked = checkRange(m_text, m_checked, m_text.size(), m_source); }

private:
    static constexpr std::size_t kChunk = std::size_t{1} << 20;

    void step(std::size_t offset) {
        m_checked = checkRange(m_text, m_checked, std::min(m_text.size(), offset + 2 * kChunk),
                               m_source);
        m_next = offset + kChunk;
        if (m_mapBase) {
            const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
            const auto upTo = reinterpret_cast<std::uintptr_t>(m_text.data() + offset) & ~(page - 1);
            const auto from = reinterpret_cast<std::uintptr_t>(m_released);
            if (upTo > from) {
                // The pages stay in the page cache; touching them again reads them back.
                ::madvise(const_cast<char*>(m_released), upTo - from, MADV_DONTNEED);
                m_released = reinterpret_cast<const char*>(upTo);
            }
        }
    }

    std::string_view m_text;
    const std::string& m_source;
    const char* m_mapBase;
    const char* m_released;
    std::size_t m_checked = 0;
    std::size_t m_next = 0;
};

// Splits the text into records of fields. Unquoted lines go through a memchr fast path;
// a line holding a quote goes through the quote-aware path, which may span lines.
class RecordReader {
public:
    /// `firstLine` is the line number of the first line of `text` in its file.
    RecordReader(std::string_view text, const std::string& source, std::size_t firstLine = 1)
        : m_text(text), m_source(source), m_line(firstLine), m_recordLine(firstLine) {}

    /// Reads the next non-blank record into fields(); false at the end of the text.
    bool next() {
        m_fields.clear();
        const char* const end = m_text.data() + m_text.size();
        while (m_pos < m_text.size()) {
            const char* start = m_text.data() + m_pos;
            const char* nl = static_cast<const char*>(std::memchr(start, '\n', end - start));
            const char* lineEnd = nl ? nl : end;
            const char* contentEnd = lineEnd;
            if (contentEnd > start && contentEnd[-1] == '\r') --contentEnd;
            m_recordLine = m_line;
            if (isBlankLine(start, contentEnd)) {
                advanceLine(nl, end);
                continue;
            }
            if (std::memchr(start, '"', contentEnd - start) == nullptr) {
                splitPlain(start, contentEnd);
                advanceLine(nl, end);
            } else {
                splitQuoted();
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
    static bool isBlankLine(const char* p, const char* e) {
        for (; p < e; ++p)
            if (!isBlank(*p)) return false;
        return true;
    }

    void advanceLine(const char* nl, const char* end) {
        m_pos = static_cast<std::size_t>((nl ? nl + 1 : end) - m_text.data());
        ++m_line;
    }

    void splitPlain(const char* p, const char* e) {
        for (;;) {
            const char* comma = static_cast<const char*>(std::memchr(p, ',', e - p));
            const char* fe = comma ? comma : e;
            const char* fs = p;
            while (fs < fe && isBlank(*fs)) ++fs;
            while (fe > fs && isBlank(fe[-1])) --fe;
            m_fields.emplace_back(fs, static_cast<std::size_t>(fe - fs));
            if (!comma) return;
            p = comma + 1;
        }
    }

    [[noreturn]] void fail(std::size_t line, const std::string& reason) const {
        throw ParseError(m_source, line, reason);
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
            while (j < n && isBlank(t[j])) ++j;
            const std::size_t begin = m_scratch.size();
            if (j < n && t[j] == '"') {
                const std::size_t quoteLine = m_line;
                i = j + 1;
                for (;;) {
                    const std::size_t q = t.find('"', i);
                    if (q == std::string_view::npos)
                        fail(quoteLine, "a quote that is never closed");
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
                while (i < n && isBlank(t[i])) ++i;
                if (i < n && t[i] == '\r' && (i + 1 == n || t[i + 1] == '\n')) ++i;
                if (i < n && t[i] != ',' && t[i] != '\n')
                    fail(m_line, "text after a closing quote");
            } else {
                // An unquoted field, quotes inside it included, up to ',' or the line end.
                std::size_t e = i;
                while (e < n && t[e] != ',' && t[e] != '\n') ++e;
                std::size_t fe = e;
                if (fe > i && t[fe - 1] == '\r' && (fe == n || t[fe] == '\n')) --fe;
                const std::string_view f = trimBlanks(t.substr(i, fe - i));
                m_scratch.append(f.data(), f.size());
                i = e;
            }
            m_spans.emplace_back(begin, m_scratch.size() - begin);
            if (i < n && t[i] == ',') {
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

// Builds one column. It stays numbers until a value that is neither a number nor a missing
// marker turns up at some row; from there on it collects texts, and the rows before it get
// their texts from one second reading of the file after the first (see parseText), shared
// by all such columns, so that wide files with late texts stay linear.
class ColumnBuilder {
public:
    ColumnBuilder(std::string name, std::size_t rowsHint, std::size_t dataBytes)
        : m_rowsHint(rowsHint), m_dataBytes(dataBytes) {
        m_column = Column::missing(std::move(name), Kind::Numbers, 0);
        m_column.reserve(rowsHint);
    }

    bool isTexts() const { return m_column.kind() == Kind::Texts; }

    void addNumberOrFlip(std::string_view f, std::size_t row) {
        double v;
        if (fieldNumber(f, v)) {
            m_column.appendNumber(v);
        } else if (isMissingMarker(f)) {
            m_column.appendNumber(std::nan(""));
        } else {
            m_rowsBefore = row;
            Column texts = Column::missing(m_column.name(), Kind::Texts, 0);
            texts.reserve(m_rowsHint, textBytes(m_rowsHint, f.size()));
            m_column = std::move(texts);
            m_column.appendText(f);
            if (row > 0) {
                m_head = Column::missing(m_column.name(), Kind::Texts, 0);
                m_head.reserve(row, textBytes(row, f.size()));
            }
        }
    }

    void addText(std::string_view f) {
        m_column.appendText(isMissingMarker(f) ? std::string_view() : f);
    }

    /// Rows before the first text, whose texts addHeadText must still give.
    std::size_t rowsBefore() const { return m_rowsBefore; }
    void addHeadText(std::string_view f) {
        m_head.appendText(isMissingMarker(f) ? std::string_view() : f);
    }

    Column take() {
        if (m_rowsBefore == 0) return std::move(m_column);
        m_head.append(m_column);
        m_column = Column();
        return std::move(m_head);
    }

private:
    std::size_t textBytes(std::size_t rows, std::size_t sampleBytes) const {
        return std::min(rows * (sampleBytes + 2), m_dataBytes) + 64;
    }

    Column m_column;
    Column m_head;
    std::size_t m_rowsBefore = 0;
    std::size_t m_rowsHint;
    std::size_t m_dataBytes;
};

// Reads a file through mmap, or read(2) where mapping is not possible.
class FileText {
public:
    explicit FileText(const std::string& path) {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0) throw ParseError(path, 0, std::string("cannot open: ") + std::strerror(errno));
        struct stat st {};
        if (::fstat(m_fd, &st) != 0) throwErrno(path, "cannot read");
        if (S_ISDIR(st.st_mode)) throw ParseError(path, 0, "is a folder, not a file");
        if (S_ISREG(st.st_mode) && st.st_size > 0) {
            void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ,
                             MAP_PRIVATE, m_fd, 0);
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

Table parseText(std::string_view text, const std::string& source, const char* mapBase) {
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
    TextWindow window(text, source, mapBase);
    window.advance(0);

    RecordReader reader(text, source);
    if (!reader.next()) {
        window.finish();
        throw ParseError(source, 0, "the file is empty");
    }
    const std::vector<std::string> names = distinctNames(reader.fields());
    const std::size_t ncols = names.size();
    const std::size_t dataStart = reader.offset();
    const std::string_view dataText = text.substr(dataStart);

    // Rows guessed from the line ends near the start, with room to spare; an overestimate
    // costs only address space, an underestimate a regrowth.
    std::size_t rowsHint = 1;
    {
        const std::string_view sample = dataText.substr(0, std::size_t{1} << 16);
        const std::size_t lines =
            static_cast<std::size_t>(std::count(sample.begin(), sample.end(), '\n')) + 1;
        rowsHint = sample.size() == dataText.size()
                       ? lines
                       : dataText.size() / sample.size() * lines * 5 / 4 + 16;
        // Every row but the last takes at least two bytes.
        rowsHint = std::min(rowsHint, dataText.size() / 2 + 1);
    }

    std::vector<ColumnBuilder> builders;
    builders.reserve(ncols);
    for (std::size_t c = 0; c < ncols; ++c)
        builders.emplace_back(names[c], rowsHint, dataText.size());

    RecordReader rows(dataText, source, reader.nextLine());
    std::size_t row = 0;
    while (rows.next()) {
        const auto& fields = rows.fields();
        if (fields.size() > ncols)
            throw ParseError(source, rows.recordLine(),
                             std::to_string(fields.size()) + " fields, the header has " +
                                 std::to_string(ncols));
        for (std::size_t c = 0; c < ncols; ++c) {
            const std::string_view f = c < fields.size() ? fields[c] : std::string_view();
            ColumnBuilder& b = builders[c];
            if (b.isTexts())
                b.addText(f);
            else
                b.addNumberOrFlip(f, row);
        }
        ++row;
        window.advance(dataStart + rows.offset());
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
        RecordReader again(dataText, source);
        TextWindow releaser(text, source, mapBase);
        for (std::size_t r = 0; r < headRows && again.next(); ++r) {
            const auto& fs = again.fields();
            for (std::size_t c : late) {
                ColumnBuilder& b = builders[c];
                if (r < b.rowsBefore())
                    b.addHeadText(c < fs.size() ? fs[c] : std::string_view());
            }
            releaser.advance(dataStart + again.offset());
        }
    }

    Table table;
    for (auto& b : builders) table.addColumn(b.take());
    return table;
}

}  // namespace

Table parseCsv(std::string_view text, const std::string& source) {
    return parseText(text, source, nullptr);
}

Table readCsv(const std::string& path) {
    const FileText file(path);
    return parseText(file.text(), path, file.mapBase());
}

Table readAndJoin(const std::vector<std::string>& paths) {
    if (paths.empty()) throw ParseError("input", 0, "no files to read");
    std::vector<Table> tables;
    tables.reserve(paths.size());
    for (const auto& p : paths) tables.push_back(readCsv(p));
    return join(std::move(tables));
}

}  // namespace table
