/*
 * Turns value-bin edges into legend texts. formatFixed writes each edge with a fixed count of
 * decimals whatever the locale, and get_labels joins consecutive edges into intervals; the
 * overload without a mark takes it from closingMark of the process locale.
 */
#include "zephra/legend_labels.h"

#include <charconv>
#include <clocale>
#include <stdexcept>

#include "zephra/errors.h"

namespace zephra {

char closingMark(std::string_view localeName) {
    // npos when neither mark occurs, and substr(0, npos) keeps the whole name: "fr_FR@euro" gives
    // '[', while "fr_CA.UTF-8" and "C" give ')'.
    const auto end = localeName.find_first_of(".@");
    return localeName.substr(0, end) == "fr_FR" ? '[' : ')';
}

char currentClosingMark() {
    // A null second argument only queries the setting and changes nothing.
    const char* name = std::setlocale(LC_CTYPE, nullptr);
    return name ? closingMark(name) : ')';
}

std::string formatFixed(double value, int decimals) {
    if (decimals < 0) throw InvalidValueError(msg::kDecimalPlaces);
    // std::to_chars writes the exact binary value rounded like printf, with a full stop and no
    // locale; 310 digits hold the whole part of any double.
    std::string out(static_cast<std::size_t>(decimals) + 320, '\0');
    const auto r = std::to_chars(out.data(), out.data() + out.size(), value,
                                 std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) throw std::logic_error("formatFixed: buffer too small");
    // The exact binary value is what gets rounded, so formatFixed(2.675, 2) gives "2.67", since
    // the stored double lies just below 2.675.
    out.resize(static_cast<std::size_t>(r.ptr - out.data()));
    return out;
}

std::vector<std::string> get_labels(const std::vector<double>& edges, int decimal_places,
                                    const std::string& units, char closing) {
    // Checked before the loop, so a negative count throws even when there are fewer than two
    // edges, which would give no labels.
    if (decimal_places < 0) throw InvalidValueError(msg::kDecimalPlaces);
    std::vector<std::string> labels;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        std::string label = "[" + formatFixed(edges[i], decimal_places) + " : " +
                            formatFixed(edges[i + 1], decimal_places) + closing;
        if (!units.empty()) label += " " + units;
        labels.push_back(std::move(label));
    }
    return labels;
}

std::vector<std::string> get_labels(const std::vector<double>& edges, int decimal_places,
                                    const std::string& units) {
    return get_labels(edges, decimal_places, units, currentClosingMark());
}

}  // namespace zephra
