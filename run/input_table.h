#pragma once

#include <QStringList>
#include <stdexcept>
#include <string>
#include <vector>

#include "run/message_sink.h"
#include "table/csv.h"
#include "table/table.h"

namespace run {

/// The table a run reads: column 0 as the reader gives it, columns 1.. as numbers (NaN
/// where a cell is not a number) named in their typeset form; rows numbered from 0. A
/// column the run does not use may come unread (table::Kind::Unread, with notes where the
/// run asks which rows are missing).
using InputTable = table::Table;

/// A failure to convert the table read (to_input_table); what() says why, for developers.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads every path in list order as CSV, joins them by column name, converts columns
/// 1.. to numbers and gives their names the label markup. Throws the reader's table::Error
/// on a fault of the files, running out of memory for them included, and InputError on a
/// fault of the conversion (no partial table). `first_column`: what column 0 may come back as where
/// it fits (table::FirstColumn); any other column 0 comes as written.
InputTable read_input_table(const QStringList& paths,
                            table::FirstColumn first_column = table::FirstColumn::AsWritten);
/// The same with every reading option (table::ReadOptions). With a `sink`, a last line cut
/// short (table::FileRead) gets a note, and so does each column holding values that are not
/// numbers (left out as missing): how many, and the first with its line (and file, when
/// there are several).
InputTable read_input_table(const QStringList& paths, const table::ReadOptions& options,
                            MessageSink* sink = nullptr);

/// A column of numbers read from texts, some of which were not numbers.
struct LeftOut {
    std::string column;  ///< its name as read
    table::NotNumbers values;
};

/// The conversion step alone, on a table already read: columns 1.. to numbers, their
/// names typeset; the texts that were not numbers told in `left`, when given. Throws
/// InputError.
InputTable to_input_table(table::Table t, std::vector<LeftOut>* left = nullptr);

}  // namespace run
