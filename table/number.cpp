#include "table/number.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace table {
namespace {

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

bool readPlainDecimal(std::string_view text, double& value) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p < end && *p == '-';
    p += negative;
    std::uint64_t mantissa = 0;
    int digits = 0, decimals = -1;  // -1: no point yet
    for (; p < end; ++p) {
        const unsigned d = static_cast<unsigned>(*p) - unsigned{'0'};
        if (d < 10) {
            mantissa = mantissa * 10 + d;
            ++digits;
            decimals += decimals >= 0;
        } else if (*p == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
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

std::optional<double> readNumber(std::string_view text) {
    text = trimBlanks(text);
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes no '+'; strip one, but only before a digit or point ("+-1" stays bad).
    if (*first == '+') {
        ++first;
        if (first == last || !((*first >= '0' && *first <= '9') || *first == '.'))
            return std::nullopt;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars also reads "inf" and "nan"; neither is a measurement.
    if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool isMissingMarker(std::string_view text) {
    text = trimBlanks(text);
    switch (text.size()) {
        case 0:
            return true;
        case 1:
            return text == "-";
        case 2:
            return text == "NA";
        case 3:
            return text == "N/A" || text == "n/a" || text == "#NA" || text == "NaN" ||
                   text == "nan" || text == "NAN";
        case 4:
            return text == "#N/A" || text == "-NaN" || text == "-nan" || text == "null" ||
                   text == "NULL" || text == "Null" || text == "None" || text == "<NA>";
        default:
            return false;
    }
}

}  // namespace table
