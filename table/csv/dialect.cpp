#include "table/csv/dialect.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "table/text_encoding.h"

namespace table::csv {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The field separator, from the first non-blank line.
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
        if (c == '\0') break;  // not a text file, which the reading tells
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

// Whether the first line end of `text` outside quotes is a CR alone: a text of lines ended
// that way, as old Macs wrote them. A NUL byte ends the search: not a text file.
bool endsLinesWithCrAlone(std::string_view text) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '\n' || c == '\r' || c == '\0')) {
            return c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n');
        }
    }
    return false;
}

// Each CR that is not followed by a LF (CRLF stays, inside quotes too) made a LF.
void crToLineFeeds(std::string& text) {
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i)
        if (text[i] == '\r' && (i + 1 == n || text[i + 1] != '\n')) text[i] = '\n';
}

std::vector<std::string> distinctNames(std::vector<std::string> fields) {
    // Most headers repeat no name: one set tells.
    std::unordered_set<std::string_view> original(fields.begin(), fields.end());
    if (original.size() == fields.size()) return fields;
    std::unordered_set<std::string> used;
    // The suffix to try next for each repeated name: the ones below it are taken for good, as
    // names are only ever added, so n copies of one name cost n tries, not n squared.
    std::unordered_map<std::string, int> nextSuffix;
    std::vector<std::string> names;
    names.reserve(fields.size());
    for (const std::string& f : fields) {
        std::string name = f;
        if (used.count(name)) {
            int& k = nextSuffix.try_emplace(f, 1).first->second;
            do {
                name = f + "." + std::to_string(k++);
            } while (used.count(name) || original.count(name));
        }
        used.insert(name);
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace

Unmarked withoutMark(std::string_view text) {
    Unmarked out;
    if (startsWith(text, "\xFF\xFE") || startsWith(text, "\xFE\xFF")) {
        Utf16Reading utf16 = utf16ToUtf8(text.substr(2), text[0] == '\xFE');
        out.utf16 = true;
        out.converted = std::move(utf16.text);
        out.fault = utf16.fault;
        if (endsLinesWithCrAlone(out.converted)) {
            out.lineFeeds = true;
            crToLineFeeds(out.converted);
        }
        return out;
    }
    if (startsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    out.rest = text;
    if (endsLinesWithCrAlone(text)) {
        out.lineFeeds = true;
        out.converted.assign(text.data(), text.size());
        crToLineFeeds(out.converted);
    }
    return out;
}

Dialect dialectOf(std::string_view text) {
    Dialect dialect;
    dialect.separator = detectSeparator(text);
    dialect.decimalComma = dialect.separator == ';';
    return dialect;
}

std::size_t lineOf(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

std::string asUtf8(std::string_view raw, const Dialect& d) {
    if (d.encoding == Encoding::Utf8) return std::string(raw);
    std::string out;
    appendWindows1252AsUtf8(out, raw);
    return out;
}

std::pair<std::size_t, std::string_view> fieldAt(std::string_view text, std::size_t offset,
                                                 char sep) {
    // A message shows a field's start only: a field as long as the file need not be scanned.
    constexpr std::size_t kLongest = 256;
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
    const std::size_t last = std::min(text.size(), std::max(offset, fieldStart + kLongest));
    while (end < last && text[end] != '\n' && !(text[end] == sep && !quoted)) {
        if (text[end] == '"') quoted = !quoted;
        ++end;
    }
    if (end > fieldStart && text[end - 1] == '\r') --end;
    return {column, text.substr(fieldStart, end - fieldStart)};
}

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

std::vector<std::string> headerNames(const std::vector<std::string_view>& fields,
                                     const Dialect& dialect) {
    std::vector<std::string> header;
    header.reserve(fields.size());
    for (std::string_view f : fields) header.push_back(asUtf8(f, dialect));
    return distinctNames(std::move(header));
}

}  // namespace table::csv
