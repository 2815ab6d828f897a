#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace table {

/// Appends the UTF-8 form of Windows-1252 text (which holds Latin-1: µ, °, ³ ...). The five
/// bytes the code page leaves unassigned become the C1 controls of the same number.
void appendWindows1252AsUtf8(std::string& out, std::string_view bytes);

/// UTF-16 text, after its byte-order mark, as UTF-8. On a fault, `text` holds what came
/// before it and `fault` says what was wrong: an odd number of bytes, a surrogate without
/// its pair, or a NUL character (not a text file).
struct Utf16Reading {
    std::string text;
    const char* fault = nullptr;
};
Utf16Reading utf16ToUtf8(std::string_view bytes, bool bigEndian);

}  // namespace table
