#include "run/column_choice.h"

#include <QFile>
#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "run/run_failure.h"
#include "table/errors.h"
#include "table/name_index.h"

namespace run {

namespace {

std::string quoted(const QString& text) {
    return "'" + text.toStdString() + "'";
}

// The names of the joined table: every file's header, each name where it first appears.
std::vector<QString> joinedNames(const QStringList& inputs) {
    std::vector<QString> names;
    table::NameIndex seen;
    for (const QString& path : inputs) {
        std::vector<std::string> header;
        try {
            header = table::readHeader(QFile::encodeName(path).toStdString());
        } catch (const table::ChangedError&) {
            throw;
        } catch (const std::exception& e) {
            throw RunFailure(Message::InvalidInput, e.what());
        }
        // One file's names are distinct already.
        for (const std::string& name : header)
            if (inputs.size() == 1 || seen.add(name).second)
                names.push_back(QString::fromStdString(name));
    }
    return names;
}

// A name as an entry in another case meets it: each character case-folded, as a comparison
// that ignores case folds them.
std::string folded(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        uint code = text.at(i).unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        code = QChar::toCaseFolded(code);
        if (QChar::requiresSurrogates(code))
            out.append(QChar(QChar::highSurrogate(code))).append(QChar(QChar::lowSurrogate(code)));
        else
            out.append(QChar(static_cast<ushort>(code)));
    }
    return out.toStdString();
}

// The joined names, found by what an entry may give: a name as written (blanks at its ends
// aside), or in another case. Each lookup is a hash, so choosing stays linear in the columns.
class ColumnNames {
public:
    explicit ColumnNames(std::vector<QString> names) : m_names(std::move(names)) {
        for (std::size_t i = 0; i < m_names.size(); ++i)
            if (m_written.add(m_names[i].trimmed().toStdString()).second)
                m_writtenFirst.push_back(i);
    }

    const std::vector<QString>& names() const { return m_names; }

    // The position `entry` names: a name as written, one name in another case, or a number.
    std::optional<std::size_t> positionOf(const QString& entry) {
        const QString text = entry.trimmed();
        if (const auto slot = m_written.find(text.toStdString())) return m_writtenFirst[*slot];
        if (m_foldedFirst.empty()) indexFolded();
        if (const auto slot = m_folded.find(folded(text))) {
            // Two columns alike but for case: neither is meant.
            if (m_foldedCount[*slot] > 1) return std::nullopt;
            return m_foldedFirst[*slot];
        }
        bool isNumber = false;
        const uint number = text.toUInt(&isNumber);
        if (isNumber && number < m_names.size()) return number;
        return std::nullopt;
    }

private:
    // The names case-folded, made for the first entry not written as its column is.
    void indexFolded() {
        for (std::size_t i = 0; i < m_names.size(); ++i) {
            const auto [slot, fresh] = m_folded.add(folded(m_names[i].trimmed()));
            if (fresh) {
                m_foldedFirst.push_back(i);
                m_foldedCount.push_back(0);
            }
            ++m_foldedCount[slot];
        }
    }

    std::vector<QString> m_names;
    table::NameIndex m_written;               // trimmed names
    std::vector<std::size_t> m_writtenFirst;  // per name of m_written, its first position
    table::NameIndex m_folded;                // trimmed names case-folded
    std::vector<std::size_t> m_foldedFirst;
    std::vector<std::size_t> m_foldedCount;  // names that fold alike
};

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
    ColumnNames columns(joinedNames(inputs));
    const std::vector<QString>& names = columns.names();
    std::vector<std::size_t> chosen;
    std::vector<char> taken(names.size(), 0);
    for (const QString& entry : wanted) {
        const std::optional<std::size_t> pos = columns.positionOf(entry);
        if (!pos)
            throw RunFailure(
                Message::UnknownColumn,
                quoted(entry) + " names no column; the columns are " + columnList(names));
        if (*pos == 0)
            throw RunFailure(Message::UnknownColumn,
                             quoted(entry) + " is column 0, which holds the dates or categories");
        if (taken[*pos])
            throw RunFailure(Message::UnknownColumn,
                             quoted(entry) + " chooses " + quoted(names[*pos]) + " a second time");
        taken[*pos] = 1;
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
