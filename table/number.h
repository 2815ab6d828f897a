#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace table {

/// Reads a whole text as one finite number, or gives nothing.
/// Accepted: blanks (space, tab) around the value, an optional leading '+' or '-', digits
/// with an optional decimal point (".5" and "5." too) and an optional exponent ("1e5",
/// "2.5E-3"). Not accepted: inf, nan, hexadecimal, digit grouping, a decimal comma, values
/// outside the range of double. Locale-independent.
std::optional<double> readNumber(std::string_view text);

/// The common short form of a number, read without a general parser: an optional '-', at
/// most 15 digits with at most one decimal point among or around them ("-12.5", "7", ".5",
/// "5."). Gives exactly what std::from_chars gives for such a text; false for any other text
/// (exponents, '+', blanks, longer digit strings), which the general parser must read.
inline bool readPlainDecimal(std::string_view text, double& value) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p < end && *p == '-';
    p += negative;
    const char* const first = p;
    std::uint64_t mantissa = 0;
    while (p < end && static_cast<unsigned>(*p) - unsigned{'0'} < 10)
        mantissa = mantissa * 10 + (static_cast<unsigned>(*p++) - unsigned{'0'});
    std::ptrdiff_t digits = p - first, decimals = 0;
    if (p < end) {
        if (*p != '.') return false;
        const char* const fraction = ++p;
        while (p < end && static_cast<unsigned>(*p) - unsigned{'0'} < 10)
            mantissa = mantissa * 10 + (static_cast<unsigned>(*p++) - unsigned{'0'});
        if (p != end) return false;
        decimals = p - fraction;
        digits += decimals;
    }
    // The mantissa may have wrapped past 15 digits; it is not used then.
    if (digits == 0 || digits > 15) return false;
    // Below 2^53 the mantissa and every power of ten up to 1e22 are exact doubles, and one
    // division is rounded correctly: the nearest double to the decimal, as from_chars gives.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    double v = static_cast<double>(mantissa);
    if (decimals > 0) v /= kPowers[decimals];
    value = negative ? -v : v;
    return true;
}

/// True for the texts that mark a missing value in a file, compared exactly after trimming
/// blanks: "" "-" "NA" "N/A" "n/a" "#N/A" "#NA" "NaN" "nan" "NAN" "-NaN" "-nan" "null"
/// "NULL" "Null" "None" "<NA>".
bool isMissingMarker(std::string_view text);

}  // namespace table
