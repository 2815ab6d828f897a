/*
 * Filters wind samples in two ways. clean() walks the parallel direction and value arrays and
 * copies each sample whose direction and value are both finite and whose value is not 0, carrying
 * an optional third index array along. clean_df() does the same for a table: it drops rows with a
 * missing value or direction, or a numeric value of 0. It keeps the original row labels by first
 * adding a row-number index when the table has none.
 */
#include "zephra/cleaning.h"

#include <cmath>

#include "zephra/errors.h"

namespace zephra {

Cleaned clean(const std::vector<double>& direction, const std::vector<double>& var,
              const CleanIndex& index) {
    if (var.size() != direction.size()) throw InvalidValueError(msg::kVarDirectionLength);
    if (index.form == CleanIndex::Form::Array && index.values.size() != direction.size())
        throw InvalidValueError(msg::kIndexLength);

    Cleaned out;
    // The optional is engaged for both the Absent and Array forms, so the push_back calls below
    // never touch an empty optional; the False form leaves it unset.
    if (index.form != CleanIndex::Form::False) out.index.emplace();
    for (std::size_t i = 0; i < direction.size(); ++i) {
        // NaN or an infinity on either side, or a value of exactly 0, skips the sample.
        if (!(std::isfinite(direction[i]) && std::isfinite(var[i]) && var[i] != 0.0)) continue;
        // For Absent the label is the size before the push, so values 5, 0, 7 keep index 0, 1.
        if (index.form == CleanIndex::Form::Array)
            out.index->push_back(index.values[i]);
        else if (index.form == CleanIndex::Form::Absent)
            out.index->push_back(static_cast<double>(out.var.size()));
        out.direction.push_back(direction[i]);
        out.var.push_back(var[i]);
    }
    return out;
}

table::Table clean_df(const table::Table& df, const std::string& var,
                      const std::string& direction) {
    const table::Column& values = df.column(var);
    const table::Column& directions = df.column(direction);
    const bool numbers = values.kind() == table::Kind::Numbers;
    std::vector<std::size_t> keep;
    keep.reserve(df.rowCount());
    for (std::size_t row = 0; row < df.rowCount(); ++row) {
        if (values.isMissing(row) || directions.isMissing(row)) continue;
        // A value column of another kind is filtered only by missing entries.
        if (numbers && values.numbers()[row] == 0.0) continue;  // only a number can be 0
        keep.push_back(row);
    }
    // The whole table is copied first, so every column survives the filtering.
    table::Table out = df;
    if (!out.index()) {
        // Rows without labels of their own are labelled by their numbers in `df`, so that the
        // kept ones keep them (0 and 3, not 0 and 1).
        std::vector<double> labels(df.rowCount());
        for (std::size_t row = 0; row < labels.size(); ++row)
            labels[row] = static_cast<double>(row);
        out.addColumn(table::Column::numbers(std::string(), std::move(labels)));
        out.setIndex(out.columnCount() - 1);
    }
    // Rows are taken only when something was dropped.
    if (keep.size() != df.rowCount()) out.takeRows(keep);
    return out;
}

}  // namespace zephra
