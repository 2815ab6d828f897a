/*
 * Reads one or more CSV inputs into a single joined table, converts every column after the first
 * to numbers and typesets their names with string_conveter_func. The two-argument read_input_table
 * only wraps first_column into ReadOptions. Given a sink, the full form turns what the reader
 * reported into notes: a cut-short last line per file, and per column the texts that were not
 * numbers. place_of maps a row of the joined table back to its file and line for those notes.
 */
#include "run/input_table.h"

#include <QFile>
#include <string>
#include <vector>

#include "run/label_markup.h"
#include "table/csv.h"

namespace run {

InputTable read_input_table(const QStringList& paths, table::FirstColumn first_column) {
    table::ReadOptions options;
    options.firstColumn = first_column;
    return read_input_table(paths, options);
}

namespace {

// A value as a note shows it: on one line, and cut short when long.
QString shown(const std::string& value) {
    // Longer texts keep 39 characters plus an ellipsis, so the shown text is at most 40; a
    // 50-character value shows its first 39.
    constexpr int kLongest = 40;
    // simplified() collapses runs of whitespace, line breaks included, into single spaces and
    // trims the ends, so the note stays on one line.
    QString text = QString::fromStdString(value).simplified();
    if (text.size() > kLongest) text = text.left(kLongest - 1) + QChar(0x2026);
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// "Column 'PM10': 3 values are not numbers and are left out, the first '1.234,5' on line 7".
QString left_out_note(const LeftOut& left, const QString& where) {
    const QString column = QStringLiteral("Column '%1': ").arg(QString::fromStdString(left.column));
    const QString first = shown(left.values.first) + where;
    if (left.values.count == 1)
        return column + QStringLiteral("1 value is not a number and is left out: ") + first;
    return column +
           QStringLiteral("%1 values are not numbers and are left out, the first ")
               .arg(static_cast<qulonglong>(left.values.count)) +
           first;
}

// " on line 7", with the file when several were read; nothing when the line is not found.
QString place_of(const QStringList& paths, const std::vector<table::FileRead>& files,
                 std::size_t row) {
    // Rows are counted across the files in order: with files of 100 and 50 rows, row 120 is row 20
    // of the second. The loop stops at the end of the shorter of the two lists.
    for (int k = 0; k < paths.size() && static_cast<std::size_t>(k) < files.size(); ++k) {
        const std::size_t rows = files[static_cast<std::size_t>(k)].rows;
        if (row >= rows) {
            row -= rows;
            continue;
        }
        std::size_t line = 0;
        try {
            // Rereads the file by its local name to turn the row number within it into a line
            // number.
            line = table::lineOfRow(QFile::encodeName(paths[k]).toStdString(), row);
        } catch (const std::exception&) {
            // The file changed since it was read: the note goes without its line.
        }
        // A line of 0 means the row was not found, and the note then goes without a place.
        if (line == 0) return {};
        QString place = QStringLiteral(" on line %1").arg(static_cast<qulonglong>(line));
        if (paths.size() > 1) place += QStringLiteral(" of ") + paths[k];
        return place;
    }
    return {};
}

}  // namespace

InputTable read_input_table(const QStringList& paths, const table::ReadOptions& options,
                            MessageSink* sink) {
    std::vector<LeftOut> left;
    std::vector<table::FileRead> read;
    std::vector<std::string> files;
    files.reserve(static_cast<size_t>(paths.size()));
    for (const QString& p : paths) files.push_back(QFile::encodeName(p).toStdString());
    InputTable t =
        to_input_table(table::readAndJoin(files, options, &read), sink ? &left : nullptr);
    if (!sink) return t;
    for (std::size_t k = 0; k < read.size(); ++k) {
        // A cutLine of 0 means the file's last line was whole.
        if (read[k].cutLine == 0) continue;
        QString line = QString::number(static_cast<qulonglong>(read[k].cutLine));
        if (paths.size() > 1) line += QStringLiteral(" of ") + paths[static_cast<int>(k)];
        sink->note(QStringLiteral("Line %1 left out: the last line is cut short, with fewer "
                                  "fields than the header and no line end")
                       .arg(line));
    }
    for (const LeftOut& l : left)
        sink->note(left_out_note(l, place_of(paths, read, l.values.firstRow)));
    return t;
}

InputTable to_input_table(table::Table t, std::vector<LeftOut>* left) {
    try {
        const size_t columns = t.columnCount();
        for (size_t pos = 1; pos < columns; ++pos) {
            table::NotNumbers not_numbers;
            t.toNumbers(pos, left ? &not_numbers : nullptr);
            const std::string name = t.column(pos).name();
            if (not_numbers.count > 0) left->push_back({name, std::move(not_numbers)});
            // Renamed only after the conversion, so the name recorded in LeftOut is the name as
            // read.
            t.renameColumn(pos, string_conveter_func(QString::fromStdString(name)).toStdString());
        }
        return t;
    } catch (const std::exception& e) {
        // Any standard exception of the conversion becomes InputError, so callers catch one type
        // and never get a partly converted table.
        throw InputError(e.what());
    }
}

}  // namespace run
