#include "zephra/frequency_table.h"

#include <array>

#include "chart/export/save_target.h"
#include "zephra/errors.h"
#include "zephra/legend_labels.h"
#include "zephra/zephra_axes.h"

namespace zephra {

namespace {

constexpr std::array<const char*, 16> kCompass16{"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                                 "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
constexpr const char* kNoDrawing = "the plot area holds no wind rose to tabulate";

// `v` rounded to six decimals, without trailing zeros ("12.5", "100", "33.333333"): sums of
// percentages stay free of the last bit's noise.
std::string number(double v) {
    std::string text = formatFixed(v, 6);
    const auto dot = text.find('.');
    if (dot != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

// A CSV field, quoted when it holds a separator, a quote or a line end.
std::string field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace

std::string sectorName(int j, int nsector) {
    if (nsector >= 1 && 16 % nsector == 0)
        return kCompass16[static_cast<std::size_t>(j * (16 / nsector))];
    return number(j * 360.0 / nsector) + " deg";
}

std::string frequency_table(const ZephraAxes& ax) {
    const SectorHistogram& h = ax._info;
    if (h.table.empty() || h.table.front().empty()) throw InvalidValueError(kNoDrawing);
    const std::size_t nbins = h.table.size();
    const std::size_t nsector = h.table.front().size();
    const std::vector<std::string> labels = get_labels(h.bins);

    std::string csv = "Bin";
    for (std::size_t j = 0; j < nsector; ++j)
        csv += ',' + field(sectorName(static_cast<int>(j), static_cast<int>(nsector)));
    csv += ",Total\n";
    std::vector<double> columnTotals(nsector, 0.0);
    double grandTotal = 0.0;
    for (std::size_t i = 0; i < nbins; ++i) {
        csv += field(i < labels.size() ? labels[i] : std::string());
        double rowTotal = 0.0;
        for (std::size_t j = 0; j < nsector; ++j) {
            const double v = j < h.table[i].size() ? h.table[i][j] : 0.0;
            csv += ',' + number(v);
            rowTotal += v;
            columnTotals[j] += v;
        }
        grandTotal += rowTotal;
        csv += ',' + number(rowTotal) + '\n';
    }
    csv += "Total";
    for (double t : columnTotals) csv += ',' + number(t);
    csv += ',' + number(grandTotal) + '\n';
    csv += "Calm" + std::string(nsector, ',') + ',' + number(ax.calm_count.value_or(0.0)) + '\n';
    return csv;
}

void write_frequency_table(const ZephraAxes& ax, const QString& path) {
    chart::saveBytes(path, frequency_table(ax));
}

}  // namespace zephra
