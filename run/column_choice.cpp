#include "run/column_choice.h"

#include <QFile>
#include <algorithm>
#include <exception>
#include <string>

#include "run/run_failure.h"

namespace run {

namespace {

std::string quoted(const QString& text) {
    return "'" + text.toStdString() + "'";
}

// The names of the joined table: every file's header, each name where it first appears.
std::vector<QString> joinedNames(const QStringList& inputs) {
    std::vector<QString> names;
    for (const QString& path : inputs) {
        std::vector<std::string> header;
        try {
            header = table::readHeader(QFile::encodeName(path).toStdString());
        } catch (const std::exception& e) {
            throw RunFailure(Message::InvalidInput, e.what());
        }
        for (const std::string& name : header) {
            const QString n = QString::fromStdString(name);
            if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
        }
    }
    return names;
}

// The position `entry` names: a name as written, one name in another case, or a number.
std::optional<std::size_t> positionOf(const QString& entry, const std::vector<QString>& names) {
    const QString text = entry.trimmed();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].trimmed() == text) return i;
    std::optional<std::size_t> other;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].trimmed().compare(text, Qt::CaseInsensitive) != 0) continue;
        if (other) return std::nullopt;  // two columns alike but for case: neither is meant
        other = i;
    }
    if (other) return other;
    bool isNumber = false;
    const uint number = text.toUInt(&isNumber);
    if (isNumber && number < names.size()) return number;
    return std::nullopt;
}

std::string columnList(const std::vector<QString>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list += (i ? ", " : "") + std::to_string(i) + " " + quoted(names[i]);
    return list;
}

}  // namespace

void check_column_count(ChartKind kind, int count) {
    if (count == 0 || count == 2) return;
    const std::string given =
        std::to_string(count) + (count == 1 ? " column" : " columns") + " chosen, not two";
    if (const std::optional<Message> failure = chart_kind_row(kind).notTwoColumns)
        throw RunFailure(*failure, given);
}

std::vector<std::size_t> find_columns(const QStringList& inputs, const QStringList& wanted) {
    const std::vector<QString> names = joinedNames(inputs);
    std::vector<std::size_t> chosen;
    for (const QString& entry : wanted) {
        const std::optional<std::size_t> pos = positionOf(entry, names);
        if (!pos)
            throw RunFailure(
                Message::UnknownColumn,
                quoted(entry) + " names no column; the columns are " + columnList(names));
        if (*pos == 0)
            throw RunFailure(Message::UnknownColumn,
                             quoted(entry) + " is column 0, which holds the dates or categories");
        if (std::find(chosen.begin(), chosen.end(), *pos) != chosen.end())
            throw RunFailure(Message::UnknownColumn,
                             quoted(entry) + " chooses " + quoted(names[*pos]) + " a second time");
        chosen.push_back(*pos);
    }
    return chosen;
}

void keep_only(table::ReadOptions& options, const std::vector<std::size_t>& chosen) {
    const table::Keep first = options.keep.empty() ? options.others : options.keep.front();
    const std::size_t last = chosen.empty() ? 0 : *std::max_element(chosen.begin(), chosen.end());
    options.keep.assign(last + 1, table::Keep::Nothing);
    options.keep[0] = first;
    for (std::size_t pos : chosen) options.keep[pos] = table::Keep::Values;
    options.others = table::Keep::Nothing;
}

void take_columns(InputTable& t, const std::vector<std::size_t>& chosen) {
    InputTable taken;
    taken.addColumn(std::move(t.column(0)));
    for (std::size_t pos : chosen) taken.addColumn(std::move(t.column(pos)));
    t = std::move(taken);
}

}  // namespace run
