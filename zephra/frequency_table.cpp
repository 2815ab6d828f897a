#include "zephra/frequency_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

#include "chart/export/save_target.h"
#include "zephra/errors.h"
#include "zephra/histogram.h"
#include "zephra/legend_labels.h"
#include "zephra/sector_binning.h"
#include "zephra/zephra_axes.h"

namespace zephra {

namespace {

constexpr std::array<const char*, 16> kCompass16{"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                                 "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
constexpr const char* kNoDrawing = "the plot area holds no wind rose to tabulate";
// Percentages are worked in hundredths: the whole is 10000.
constexpr std::int64_t kWhole = 10000;

// `v` rounded to six decimals, without trailing zeros ("12.5", "100", "33.333333").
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

// Hundredths of a percent as "12.34".
std::string hundredths(std::int64_t h) {
    const std::string cents = std::to_string(h % 100);
    return std::to_string(h / 100) + '.' + (cents.size() < 2 ? "0" : "") + cents;
}

// The samples of one row of the table: how many, their sum and their largest value.
struct Tally {
    std::int64_t count = 0;
    double sum = 0.0;
    double max = -std::numeric_limits<double>::infinity();
    std::int64_t withValue = 0;  // of count, those with a value (a calm may be NaN)

    void add(double v) {
        ++count;
        if (std::isnan(v)) return;
        ++withValue;
        sum += v;
        max = std::max(max, v);
    }
    void add(const Tally& t) {
        count += t.count;
        withValue += t.withValue;
        sum += t.sum;
        max = std::max(max, t.max);
    }
    // Count, Mean and Max as cells.
    std::string cells() const {
        if (withValue == 0) return ',' + std::to_string(count) + ",,";
        return ',' + std::to_string(count) + ',' +
               formatFixed(sum / static_cast<double>(withValue), 2) + ',' + number(max);
    }
};

// Integer shares of `whole` for the parts `counts` of `total`, adding up to `target`: each the
// floor of its exact share, and the rest one each to the largest remainders (the first on a
// tie). `target` lies between the sum of the floors and that sum plus the parts with a
// remainder, so a part of 0 stays 0 and every share is within 1 of its exact value.
std::vector<std::int64_t> shares(const std::vector<std::int64_t>& counts, std::int64_t total,
                                 std::int64_t target) {
    std::vector<std::int64_t> out(counts.size(), 0);
    if (total <= 0) return out;
    std::vector<std::int64_t> remainder(counts.size());
    std::int64_t given = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        out[i] = counts[i] * kWhole / total;
        remainder[i] = counts[i] * kWhole % total;
        given += out[i];
    }
    std::vector<std::size_t> order(counts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return remainder[a] > remainder[b]; });
    for (std::size_t k = 0; given < target && k < order.size(); ++k, ++given) ++out[order[k]];
    return out;
}

// The samples of a table, cell by cell and row by row.
struct Tallies {
    std::vector<std::vector<std::int64_t>> cells;  // cells[j][i]: samples of sector j in class i
    std::vector<Tally> sectors;
    Tally calms;
    Tally all;  // every sample counted, calms included
};

// Calms as the rose takes them out, the others into the cells the rose counts them in.
Tallies tally(const std::vector<double>& direction, const std::vector<double>& var,
              const TableShape& shape) {
    const CellFinder find(SectorBinning{shape.edges, shape.nsector, shape.blowto});
    const auto nsector = static_cast<std::size_t>(shape.nsector);
    Tallies t;
    t.cells.assign(nsector, std::vector<std::int64_t>(shape.edges.size(), 0));
    t.sectors.resize(nsector);
    for (std::size_t k = 0; k < var.size(); ++k) {
        const double v = var[k];
        if (shape.calm_limit && !(v > *shape.calm_limit)) {
            t.calms.add(v);
            continue;
        }
        const std::optional<std::size_t> j = find.sector(direction[k]);
        const std::optional<std::size_t> i = find.bin(v);
        if (!j || !i) continue;
        ++t.cells[*j][*i];
        t.sectors[*j].add(v);
    }
    t.all = t.calms;
    for (const Tally& s : t.sectors) t.all.add(s);
    return t;
}

// What the cells say: counts, or hundredths of a percent rounded so that each sector's cells
// add up to its Total and the Totals (with the calms) to the whole.
struct Printed {
    std::vector<std::int64_t> rowTotals;  // the sectors, then the calms
    std::vector<std::vector<std::int64_t>> cells;
};

Printed printedValues(const Tallies& t, bool percent) {
    Printed p;
    for (const Tally& s : t.sectors) p.rowTotals.push_back(s.count);
    p.rowTotals.push_back(t.calms.count);
    p.cells = t.cells;
    if (!percent) return p;
    p.rowTotals = shares(p.rowTotals, t.all.count, kWhole);
    for (std::size_t j = 0; j < t.cells.size(); ++j)
        p.cells[j] = shares(t.cells[j], t.all.count, p.rowTotals[j]);
    return p;
}

// "Direction", one column per value class with its interval, then the row's sums.
std::string headerLine(const TableShape& shape) {
    std::string csv = shape.blowto ? "Direction (to)" : "Direction";
    std::vector<double> closed = shape.edges;
    closed.push_back(std::numeric_limits<double>::infinity());
    for (const std::string& label : get_labels(closed, shape.decimal_places, shape.units))
        csv += ',' + field(label);
    return csv + ",Total,Count,Mean,Max\n";
}

}  // namespace

std::string sectorName(int j, int nsector) {
    if (nsector >= 1 && 16 % nsector == 0)
        return kCompass16[static_cast<std::size_t>(j * (16 / nsector))];
    return number(j * 360.0 / nsector) + " deg";
}

TableShape table_shape(const ZephraAxes& ax) {
    const SectorHistogram& h = ax._info;
    if (h.table.empty() || h.table.front().empty() || h.bins.size() < 2)
        throw InvalidValueError(kNoDrawing);
    TableShape shape;
    shape.edges.assign(h.bins.begin(), h.bins.end() - 1);  // without the closing +infinity
    shape.nsector = static_cast<int>(h.table.front().size());
    return shape;
}

// The header names the classes by their intervals and units, as the legend does. Each sector's
// row (sectorName()) holds its class cells, their Total, and the Count, Mean (two decimals) and
// Max of its values, empty when none. Percentages are of every sample counted, calms included.
std::string frequency_table(const std::vector<double>& direction, const std::vector<double>& var,
                            const TableShape& shape) {
    checkHistogramArguments(direction, var, shape.edges, shape.nsector);
    const Tallies t = tally(direction, var, shape);
    const bool percent = shape.values == TableValues::Percent;
    const Printed p = printedValues(t, percent);
    const auto cell = [percent](std::int64_t v) {
        return percent ? hundredths(v) : std::to_string(v);
    };

    std::string csv = headerLine(shape);
    const std::size_t nsector = t.sectors.size(), nclass = shape.edges.size();
    std::vector<std::int64_t> classTotals(nclass, 0);
    for (std::size_t j = 0; j < nsector; ++j) {
        csv += field(sectorName(static_cast<int>(j), shape.nsector));
        for (std::size_t i = 0; i < nclass; ++i) {
            csv += ',' + cell(p.cells[j][i]);
            classTotals[i] += p.cells[j][i];
        }
        csv += ',' + cell(p.rowTotals[j]) + t.sectors[j].cells() + '\n';
    }
    if (shape.calm_limit)
        csv += "Calm" + std::string(nclass, ',') + ',' + cell(p.rowTotals[nsector]) +
               t.calms.cells() + '\n';
    csv += "Total";
    for (std::int64_t total : classTotals) csv += ',' + cell(total);
    const std::int64_t grand =
        std::accumulate(p.rowTotals.begin(), p.rowTotals.end(), std::int64_t{0});
    csv += ',' + cell(grand) + t.all.cells() + '\n';
    return csv;
}

void write_frequency_table(const std::vector<double>& direction, const std::vector<double>& var,
                           const TableShape& shape, const QString& path) {
    chart::saveBytes(path, frequency_table(direction, var, shape));
}

}  // namespace zephra
