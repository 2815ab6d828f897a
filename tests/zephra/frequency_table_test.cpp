/*
 * Tests the CSV frequency table: sector names, hand-counted tables in percent and count form,
 * taking the shape from a drawn rose, and random consistency checks. A TableShape drives
 * frequency_table; it holds the edges, the sector count, an optional calm limit, the units, blowto
 * and the value form. table_shape copies the edges and the sector count from a ZephraAxes once
 * bar() has drawn. The random test checks the counts against histogram() run on the samples that
 * are not calm.
 */
#include "zephra/frequency_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "zephra/errors.h"
#include "zephra/histogram.h"
#include "zephra/zephra_axes.h"

namespace {

using zephra::TableShape;
using zephra::TableValues;

// Counts of 1, 4, 8 and 16 get compass names. Any other count names each sector by its centre
// angle, with the sectors 360/n degrees apart.
TEST(FrequencyTable, SectorsAreNamedForTheDirectionOfTheirCentre) {
    const struct {
        int nsector;
        std::vector<std::string> names;
    } cases[] = {
        {1, {"N"}},
        {4, {"N", "E", "S", "W"}},
        {8, {"N", "NE", "E", "SE", "S", "SW", "W", "NW"}},
        {16,
         {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE", "S", "SSW", "SW", "WSW", "W", "WNW",
          "NW", "NNW"}},
        {3, {"0 deg", "120 deg", "240 deg"}},
        {32, {"0 deg", "11.25 deg", "22.5 deg"}},  // the first three
    };
    for (const auto& c : cases) {
        for (std::size_t j = 0; j < c.names.size(); ++j)
            EXPECT_EQ(zephra::sectorName(static_cast<int>(j), c.nsector), c.names[j])
                << c.nsector << " sectors, sector " << j;
    }
}

// Ten samples in four sectors; 0.3 and 0.5 are calm, so each sample is 10 % of all. 45 degrees
// opens the east sector, 2 and 4 open their classes.
const std::vector<double> kDir{0, 10, 350, 90, 100, 180, 200, 270, 260, 45};
const std::vector<double> kVar{1, 3, 5, 1.5, 2, 0.3, 4, 0.5, 2.5, 1};

TEST(FrequencyTable, HandCountedSamplesInPercentAndCounts) {
    TableShape shape;
    shape.edges = {0, 2, 4};
    shape.nsector = 4;
    shape.calm_limit = 0.5;
    shape.units = "m/s";
    // N takes 350, 0 and 10 with speeds 5, 1 and 3: one sample per class, Mean 3.00, Max 5. The
    // calm samples 0.3 and 0.5 are not above the limit 0.5, so their mean is 0.40. The grand Mean
    // is 20.8 / 10 = 2.08.
    EXPECT_EQ(zephra::frequency_table(kDir, kVar, shape),
              "Direction,[0.0 : 2.0) m/s,[2.0 : 4.0) m/s,[4.0 : inf) m/s,Total,Count,Mean,Max\n"
              "N,10.00,10.00,10.00,30.00,3,3.00,5\n"
              "E,20.00,10.00,0.00,30.00,3,1.50,2\n"
              "S,0.00,0.00,10.00,10.00,1,4.00,4\n"
              "W,0.00,10.00,0.00,10.00,1,2.50,2.5\n"
              "Calm,,,,20.00,2,0.40,0.5\n"
              "Total,30.00,30.00,20.00,100.00,10,2.08,5\n");

    shape.values = TableValues::Counts;
    // blowto turns every direction by 180 degrees, so the old S samples (speed 4) now fill N, and
    // the header reads "Direction (to)". Counts replace the percentages.
    shape.blowto = true;
    shape.units.clear();
    EXPECT_EQ(zephra::frequency_table(kDir, kVar, shape),
              "Direction (to),[0.0 : 2.0),[2.0 : 4.0),[4.0 : inf),Total,Count,Mean,Max\n"
              "N,0,0,1,1,1,4.00,4\n"
              "E,0,1,0,1,1,2.50,2.5\n"
              "S,1,1,1,3,3,3.00,5\n"
              "W,2,1,0,3,3,1.50,2\n"
              "Calm,,,,2,2,0.40,0.5\n"
              "Total,3,3,2,10,10,2.08,5\n");

    // Without a calm limit there is no Calm row; a sector with nothing has no Mean or Max.
    shape = TableShape{};
    shape.edges = {0};
    shape.nsector = 2;
    // All three directions fall in N, so S is empty and its Mean and Max cells are blank.
    EXPECT_EQ(zephra::frequency_table({10, 20, 30}, {1, 2, 3}, shape),
              "Direction,[0.0 : inf),Total,Count,Mean,Max\n"
              "N,100.00,100.00,3,2.00,3\n"
              "S,0.00,0.00,0,,\n"
              "Total,100.00,100.00,3,2.00,3\n");
}

TEST(FrequencyTable, TakesTheClassesAndSectorsOfADrawingAndRefusesNone) {
    zephra::ZephraAxes ax;
    // A fresh area has drawn no bins, so table_shape refuses it.
    EXPECT_THROW(zephra::table_shape(ax), zephra::InvalidValueError);
    ax.bar(kDir, kVar, {{"nsector", 8}, {"bins", std::vector<double>{0, 2, 4}}});
    const TableShape shape = zephra::table_shape(ax);
    EXPECT_EQ(shape.edges, (std::vector<double>{0, 2, 4}));
    EXPECT_EQ(shape.nsector, 8);
    TableShape bad = shape;
    bad.edges.clear();
    // Empty edges and arrays of different lengths are both refused.
    EXPECT_THROW(zephra::frequency_table(kDir, kVar, bad), zephra::InvalidValueError);
    EXPECT_THROW(zephra::frequency_table(kDir, {1, 2}, shape), zephra::InvalidValueError);
}

// The table's cells as numbers, row by row (the first cell, the name, left out; empty cells 0);
// the classes and the Total in hundredths when `percent`, so that sums are exact.
std::vector<std::vector<long long>> cellsOf(const std::string& csv, std::size_t nclass,
                                            bool percent) {
    std::vector<std::vector<long long>> rows;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        std::vector<long long> row;
        std::istringstream fields(line);
        std::string f;
        std::getline(fields, f, ',');
        // In percent form, the class cells and the Total (positions up to nclass) are scaled by
        // 100 and rounded, so "10.00" becomes 1000; Count, Mean and Max are not scaled.
        while (std::getline(fields, f, ','))
            row.push_back(f.empty() ? 0
                                    : std::llround(std::stod(f) *
                                                   (percent && row.size() <= nclass ? 100 : 1)));
        // getline returns no final empty field, so when a line ends with a comma (a blank Max) its
        // zero is added here.
        if (line.back() == ',') row.push_back(0);
        rows.push_back(row);
    }
    return rows;
}

// Small random wind files: in both forms every row adds up to its Total, the Totals with the
// calms to the grand total (100.00, or the number of samples counted), the Total row's classes
// to the columns above them; the counts are the rose's own (histogram()), and every percentage
// lies within 0.01 of its exact share.
TEST(FrequencyTable, RowsAndColumnsAddUpAndAgreeWithTheRose) {
    const struct {
        int samples, nsector;
        std::vector<double> edges;
        std::optional<double> calm;
        bool blowto;
    } cases[] = {
        {3, 16, {0, 2, 4}, std::nullopt, false},
        {7, 4, {0, 1, 5}, 0.5, false},
        {13, 5, {0.5, 3}, 1.0, true},
        {250, 16, {0, 2, 4, 6, 8}, 0.5, false},
        {1001, 36, {1, 1, 3, 9}, std::nullopt, true},
        {97, 8, {0, 2}, 20.0, false},
    };
    // The fixed seed makes the random wind files the same on every run.
    std::mt19937 random(24);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.samples) + " samples in " + std::to_string(c.nsector));
        std::uniform_real_distribution<double> direction(0, 360), speed(0, 10);
        std::vector<double> dir, var;
        for (int k = 0; k < c.samples; ++k) {
            // Every ninth direction is exactly 360, so the wrap into the north sector is
            // exercised. Speeds are rounded to one decimal so some fall exactly on the calm
            // limits.
            dir.push_back(k % 9 == 0 ? 360.0 : std::round(direction(random)));
            var.push_back(std::round(speed(random) * 10) / 10);
        }
        TableShape shape;
        shape.edges = c.edges;
        shape.nsector = c.nsector;
        shape.calm_limit = c.calm;
        shape.blowto = c.blowto;
        shape.values = TableValues::Counts;
        const auto counts =
            cellsOf(zephra::frequency_table(dir, var, shape), c.edges.size(), false);
        shape.values = TableValues::Percent;
        const auto percent =
            cellsOf(zephra::frequency_table(dir, var, shape), c.edges.size(), true);

        // The rose's count of the samples that are not calm.
        std::vector<double> keptDir, keptVar;
        long long calms = 0;
        for (std::size_t k = 0; k < var.size(); ++k) {
            // A sample is calm when its value is not above the limit, as in the Calm row. Without
            // a limit, no sample is calm.
            if (c.calm && !(var[k] > *c.calm)) {
                ++calms;
                continue;
            }
            keptDir.push_back(dir[k]);
            keptVar.push_back(var[k]);
        }
        const zephra::SectorHistogram h =
            zephra::histogram(keptDir, keptVar, c.edges, c.nsector, false, c.blowto);
        const std::size_t nclass = c.edges.size(), sectors = static_cast<std::size_t>(c.nsector);
        // There is one row per sector, plus the Total row, plus the Calm row when a limit is set.
        ASSERT_EQ(counts.size(), sectors + (c.calm ? 2 : 1));
        long long counted = 0;
        for (std::size_t j = 0; j < sectors; ++j)
            for (std::size_t i = 0; i < nclass; ++i) {
                EXPECT_EQ(counts[j][i], static_cast<long long>(h.table[i][j]));
                counted += counts[j][i];
            }
        const long long all = counted + calms;
        for (const auto* rows : {&counts, &percent}) {
            // The grand total is 100.00 % (10000 hundredths) in percent form, or the number of
            // samples in count form.
            const long long whole = rows == &percent ? 10000 : all;
            const auto& total = rows->back();
            long long totals = 0, countColumn = 0;
            for (std::size_t r = 0; r + 1 < rows->size(); ++r) {
                const auto& row = (*rows)[r];
                long long sum = 0;
                for (std::size_t i = 0; i < nclass; ++i) sum += row[i];
                // The Calm row is second to last and has empty class cells, so its class sum is
                // not compared with its Total.
                if (!(c.calm && r + 2 == rows->size())) {
                    EXPECT_EQ(sum, row[nclass]) << "row " << r;  // a sector's row
                }
                totals += row[nclass];
                countColumn += row[nclass + 1];
            }
            for (std::size_t i = 0; i < nclass; ++i) {
                long long column = 0;
                for (std::size_t j = 0; j < sectors; ++j) column += (*rows)[j][i];
                EXPECT_EQ(total[i], column) << "class " << i;
            }
            EXPECT_EQ(totals, whole);
            EXPECT_EQ(total[nclass], whole);
            EXPECT_EQ(countColumn, all);
            EXPECT_EQ(total[nclass + 1], all);
        }
        for (std::size_t j = 0; j < sectors; ++j)
            for (std::size_t i = 0; i < nclass; ++i)
                EXPECT_LT(std::abs(percent[j][i] * all - counts[j][i] * 10000), all)
                    << "sector " << j << " class " << i;
    }
}

}  // namespace
