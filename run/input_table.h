#pragma once

#include <QStringList>
#include <stdexcept>

#include "table/csv.h"
#include "table/table.h"

namespace run {

/// The table a run reads: column 0 as the reader gives it, columns 1.. as numbers (NaN
/// where a cell is not a number) named in their typeset form; rows numbered from 0.
using InputTable = table::Table;

/// Any failure to read or join the input files; what() says why, for developers.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads every path in list order as CSV, joins them by column name, converts columns
/// 1.. to numbers and gives their names the label markup. Throws InputError on any fault
/// (no partial table). `first_column`: what column 0 may come back as where it fits
/// (table::FirstColumn); any other column 0 comes as written.
InputTable read_input_table(const QStringList& paths,
                            table::FirstColumn first_column = table::FirstColumn::AsWritten);

/// The conversion step alone, on a table already read: columns 1.. to numbers, their
/// names typeset. Throws InputError.
InputTable to_input_table(table::Table t);

}  // namespace run
