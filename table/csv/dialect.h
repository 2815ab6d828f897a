#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace table::csv {

enum class Encoding { Utf8, Windows1252 };

/// How a text is written. The separator is settled from the header before reading; the
/// encoding may turn from UTF-8 to Windows-1252 while reading (TextWindow).
struct Dialect {
    char separator = ',';
    bool decimalComma = false;  // "12,5" is 12.5
    Encoding encoding = Encoding::Utf8;
};

/// A text after its byte-order mark, as UTF-8 or 8-bit text with lines ended by LF or CRLF:
/// UTF-16 converted, a UTF-8 mark dropped, lines ended by CR alone (as old Macs wrote them)
/// ended by LF instead, anything else as it stands.
struct Unmarked {
    bool utf16 = false;
    bool lineFeeds = false;       // lines ended by CR alone, each a LF in `converted`
    std::string converted;        // the UTF-16 text as UTF-8, or the text with its LFs
    const char* fault = nullptr;  // of the conversion, which stopped before it
    std::string_view rest;        // the text after a UTF-8 mark

    /// Whether text() is `converted`, held in memory, rather than a part of the text given.
    bool inMemory() const { return utf16 || lineFeeds; }
    std::string_view text() const { return inMemory() ? std::string_view(converted) : rest; }
};
Unmarked withoutMark(std::string_view text);

/// The dialect of a text (without its mark) as its header shows it: a comma when the first
/// non-blank line holds one outside quotes, else a semicolon or a tab, whichever it holds
/// more of (a comma when it holds neither: one column); a decimal comma with semicolons.
/// The encoding is left at UTF-8.
Dialect dialectOf(std::string_view text);

inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

/// The line of text[offset], from 1.
std::size_t lineOf(std::string_view text, std::size_t offset);

/// A raw field as UTF-8, for the texts of the table and for messages.
std::string asUtf8(std::string_view raw, const Dialect& d);

/// The 1-based column and the text of the field that holds text[offset], counted from the
/// start of its line; of a long field, its start (256 bytes or up to the offset).
std::pair<std::size_t, std::string_view> fieldAt(std::string_view text, std::size_t offset,
                                                 char sep);

/// The length of the UTF-8 character at s[i] (lead byte >= 0x80), or 0 when it is not one:
/// a stray or cut sequence, an overlong form, a surrogate, a value past U+10FFFF.
std::size_t utf8Length(const unsigned char* s, std::size_t i, std::size_t size);

/// The header's fields as names: UTF-8, in Windows-1252 when the header is not UTF-8, and
/// distinct, repeated names getting ".1", ".2", ...
std::vector<std::string> headerNames(const std::vector<std::string_view>& fields,
                                     const Dialect& dialect);

}  // namespace table::csv
