/*
 * Turns Windows-1252 bytes and UTF-16 code units into UTF-8 text, both passing each code point to
 * one encoder that picks one to four bytes by the code point's size. Windows-1252 bytes below 0x80
 * are copied, 0x80..0x9F go through a 32-entry table, and the rest are the code point of the same
 * number. UTF-16 reading pairs surrogates and stops at the first fault, keeping the text decoded
 * before it.
 */
#include "table/text_encoding.h"

#include <cstdint>

namespace table {
namespace {

// Picks the length by the code point's range and puts six bits into each continuation byte, the
// lead byte carrying the rest; for example 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// 0x80..0x9F of Windows-1252; the rest of the upper half is Latin-1.
constexpr std::uint16_t kUpper[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

void appendWindows1252AsUtf8(std::string& out, std::string_view bytes) {
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else
            appendUtf8(out, c < 0xA0 ? kUpper[c - 0x80] : c);
    }
}

Utf16Reading utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    Utf16Reading r;
    // Reserves one output byte per two-byte unit, plus an eighth of the input as room for units
    // that need two or more bytes.
    r.text.reserve(bytes.size() / 2 + bytes.size() / 8);
    const auto unit = [&](std::size_t i) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    // Rounds the size down to even so that unit(i + 1) never reads past the end; a leftover odd
    // byte is reported only after the loop, so all text before it is kept.
    const std::size_t n = bytes.size() & ~std::size_t{1};
    for (std::size_t i = 0; i < n; i += 2) {
        std::uint32_t cp = unit(i);
        if (cp == 0) {
            r.fault = "a NUL character: not a text file";
            return r;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate in the last unit gets 0 as its partner, which the range check then
            // rejects. Example: 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            const std::uint32_t low = i + 2 < n ? unit(i + 2) : 0;
            if (low < 0xDC00 || low > 0xDFFF) {
                r.fault = "not UTF-16 text: a surrogate without its pair";
                return r;
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            // Skips the low half; the loop's own step then moves past it.
            i += 2;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            r.fault = "not UTF-16 text: a surrogate without its pair";
            return r;
        }
        appendUtf8(r.text, cp);
    }
    if (n != bytes.size()) r.fault = "not UTF-16 text: an odd number of bytes";
    return r;
}

}  // namespace table
