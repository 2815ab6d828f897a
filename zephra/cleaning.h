#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "table/table.h"
#include "zephra/constants.h"

namespace zephra {

/// The `index` argument of clean() in its three forms.
struct CleanIndex {
    enum class Form {
        False,   ///< the default: no third array
        Absent,  ///< the positions 0 .. m-1 of the m kept samples
        Array,   ///< `values`, one entry per sample, filtered like the samples
    };
    Form form = Form::False;
    std::vector<double> values;

    static CleanIndex absent() { return {Form::Absent, {}}; }
    static CleanIndex array(std::vector<double> values) { return {Form::Array, std::move(values)}; }
};

/// What clean() keeps.
struct Cleaned {
    std::vector<double> direction;
    std::vector<double> var;
    std::optional<std::vector<double>> index;  ///< absent for CleanIndex::Form::False
};

/// Keeps, in order, the samples whose direction is finite and whose value is finite and not 0.
/// Throws InvalidValueError when the arrays, or an index array, differ in length from
/// `direction`.
Cleaned clean(const std::vector<double>& direction, const std::vector<double>& var,
              const CleanIndex& index = {});

/// The rows of `df` whose `var` entry is present and not 0 and whose `direction` entry is
/// present, in order, with every column and the row labels: those of the row index, or for a
/// table without one the row numbers in `df`, which become the result's row index (a column
/// of numbers with no name). Infinite values count as present, negative ones stay. An unknown
/// column name fails in the table (table::ColumnError).
table::Table clean_df(const table::Table& df, const std::string& var = VAR_DEFAULT,
                      const std::string& direction = DIR_DEFAULT);

}  // namespace zephra
