#include "run/run_values.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace run {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// True when `t` (already trimmed) is a decimal number: sign, digits with at most one
// point and at least one digit, optional exponent with at least one digit.
bool isDecimal(const std::string& t) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && isDigit(t[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == t.size();
}

bool isSpecialWord(std::string t) {
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.erase(0, 1);
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t == "inf" || t == "infinity" || t == "nan";
}

}  // namespace

int is_int_or_float(const QString& s) {
    const std::string t = s.trimmed().toStdString();
    if (!isDecimal(t) && !isSpecialWord(t)) return -1;
    return t.find('.') == std::string::npos ? 1 : 2;
}

YLimit parse_y_limit(const QString& text) {
    YLimit limit;
    if (text.isEmpty()) return limit;
    limit.contain = true;
    if (is_int_or_float(text) == -1) {
        limit.valid = false;
        return limit;
    }
    const std::string t = text.trimmed().toStdString();
    double value = 0.0;
    const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), value);
    // A limit that is not finite (nan, inf, or a number past the range of double) is no
    // limit at all, so it is refused like any other text that is not a number.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) {
        limit.valid = false;
        return limit;
    }
    limit.value = value;
    return limit;
}

QString time_taken_text(double seconds) {
    const double rounded = std::round(seconds * 100.0) / 100.0;
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    if (text.find('.') == std::string::npos) text += ".0";
    return QString::fromStdString(text);
}

}  // namespace run
