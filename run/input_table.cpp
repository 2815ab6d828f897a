#include "run/input_table.h"

#include <QFile>
#include <new>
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

table::ReadOptions read_options(PlotKind kind) {
    using table::Keep;
    table::ReadOptions options;
    const bool by_date = kind == PlotKind::Line || kind == PlotKind::Point;
    options.firstColumn = by_date ? table::FirstColumn::DateTimes : table::FirstColumn::SameTexts;
    switch (kind) {
        case PlotKind::Line:
        case PlotKind::Point:
        case PlotKind::Bar:
            break;
        case PlotKind::Box:
        case PlotKind::Histogram:
            options.keep = {Keep::Nothing};
            break;
        case PlotKind::Scatter:
            options.keep = {Keep::Nothing, Keep::Values, Keep::Values};
            options.others = Keep::Nothing;
            break;
        case PlotKind::WindRose:
            options.keep = {Keep::Notes, Keep::Values, Keep::Values};
            options.others = Keep::Notes;
            break;
    }
    return options;
}

InputTable read_input_table(const QStringList& paths, const table::ReadOptions& options) {
    try {
        std::vector<std::string> files;
        files.reserve(static_cast<size_t>(paths.size()));
        for (const QString& p : paths) files.push_back(QFile::encodeName(p).toStdString());
        return to_input_table(table::readAndJoin(files, options));
    } catch (const InputError&) {
        throw;
    } catch (const std::bad_alloc&) {
        // Running out of memory on a huge file means the same to the user as a reader
        // error: the input cannot be used.
        throw InputError("not enough memory to read " + paths.join(", ").toStdString());
    } catch (const std::exception& e) {
        throw InputError(e.what());
    }
}

InputTable to_input_table(table::Table t) {
    try {
        const size_t columns = t.columnCount();
        for (size_t pos = 1; pos < columns; ++pos) {
            t.toNumbers(pos);
            const QString name = QString::fromStdString(t.column(pos).name());
            t.renameColumn(pos, string_conveter_func(name).toStdString());
        }
        return t;
    } catch (const std::exception& e) {
        throw InputError(e.what());
    }
}

}  // namespace run
