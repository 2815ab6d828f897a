/*
 * Reads a field as a finite double, or recognises it as a missing-value marker, after trimming
 * spaces and tabs from both ends.
 */
#include "table/number.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace table {
namespace {

// Only spaces and tabs are trimmed; a carriage return or newline stays, so such a text is neither
// a number nor a marker.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<double> readNumber(std::string_view text) {
    text = trimBlanks(text);
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes no '+'; strip one, but only before a digit or point ("+-1" stays bad).
    if (*first == '+') {
        ++first;
        // So "+inf", "+nan" and a lone "+" give nothing as well.
        if (first == last || !((*first >= '0' && *first <= '9') || *first == '.'))
            return std::nullopt;
    }
    double value = 0.0;
    // A trailing character leaves end short of last, and a value outside double's range sets ec;
    // both are rejected next.
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars also reads "inf" and "nan"; neither is a measurement.
    if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool isMissingMarker(std::string_view text) {
    text = trimBlanks(text);
    // Switching on length means each text is compared only with the markers of its own length;
    // longer than four characters is never a marker.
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
