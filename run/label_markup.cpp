#include "run/label_markup.h"

#include <array>
#include <utility>
#include <vector>

namespace run {

namespace {

// Applied in this order, each to the result of the one before: "PM10" must be replaced
// before "PM1", and "O3" also matches inside "NO3".
const std::array<std::pair<const char*, const char*>, 11> kReplacements{{
    {"PM10", "PM$\\mathregular{_{10}}$"},
    {"PM2.5", "PM$\\mathregular{_{2.5}}$"},
    {"PM1", "PM$\\mathregular{_{1}}$"},
    {"O3", "O$\\mathregular{_{3}}$"},
    {"CO2", "CO$\\mathregular{_{2}}$"},
    {"SO2", "SO$\\mathregular{_{2}}$"},
    {"NOx", "NO$\\mathregular{_{x}}$"},
    {"NO2", "NO$\\mathregular{_{2}}$"},
    {"ug/m3", "\u00b5g/m$\\mathregular{^{3}}$"},
    {"DEG_", "$\\degree$"},
    {"MICRO_", "\u00b5"},
}};

}  // namespace

QString string_conveter_func(const QString& get_str) {
    // Made once: a file of many columns converts every name.
    static const std::vector<std::pair<QString, QString>> replacements = [] {
        std::vector<std::pair<QString, QString>> out;
        for (const auto& [from, to] : kReplacements)
            out.emplace_back(QString::fromUtf8(from), QString::fromUtf8(to));
        return out;
    }();
    QString text = get_str;
    for (const auto& [from, to] : replacements) {
        // QString::replace scans left to right without overlaps and is case-sensitive.
        text.replace(from, to);
    }
    return text;
}

}  // namespace run
