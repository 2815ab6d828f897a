/*
 * Holds columns of equal length and an optional index column, plus a row count that survives when
 * no column remains. Row operations (dropping duplicates or missing rows, sorting) each build a
 * list of rows to keep, in the order wanted. They hand that list to takeRows, which applies it to
 * every column and the index alike. Conversions replace a column in place with one of another
 * kind. join stacks tables by column name and fills absent columns with missing values.
 */
#include "table/table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "table/date_time.h"
#include "table/name_index.h"
#include "table/number.h"
#include "table/parse_error.h"

namespace table {
namespace {

void checkPos(std::size_t pos, std::size_t count) {
    if (pos >= count)
        throw std::out_of_range("column " + std::to_string(pos) + " of " + std::to_string(count));
}

// Rows to keep so that each key survives only in its last row; Key must be hashable.
template <typename Key, typename Get>
std::vector<std::size_t> lastOfEach(std::size_t rows, Get get) {
    std::unordered_set<Key> seen;
    seen.reserve(rows);
    std::vector<std::size_t> keep;
    keep.reserve(rows);
    // Walking from the last row back, the first time a key is met is its last row; reversing
    // restores ascending row order. Keys a, b, a give rows 1 and 2.
    for (std::size_t i = rows; i-- > 0;)
        if (seen.insert(get(i)).second) keep.push_back(i);
    std::reverse(keep.begin(), keep.end());
    return keep;
}

[[noreturn]] void throwUnread(const Column& c) {
    throw ColumnError("column '" + c.name() + "' was not read");
}

}  // namespace

// m_rows counts only once no column and no index remain; while columns exist, the first one's
// length is the count.
std::size_t Table::rowCount() const {
    if (!m_columns.empty()) return m_columns.front().size();
    if (m_index) return m_index->size();
    return m_rows;
}

const Column& Table::column(std::size_t pos) const {
    checkPos(pos, m_columns.size());
    return m_columns[pos];
}

Column& Table::column(std::size_t pos) {
    checkPos(pos, m_columns.size());
    return m_columns[pos];
}

const Column& Table::column(const std::string& name) const {
    const auto pos = find(name);
    if (!pos) throw ColumnError("no column named '" + name + "'");
    return m_columns[*pos];
}

// A linear scan that returns the first column with the name, so with repeated names the later ones
// are reached only by position.
std::optional<std::size_t> Table::find(const std::string& name) const {
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name() == name) return i;
    return std::nullopt;
}

void Table::checkLength(const Column& column) const {
    // A table with no columns, no index and no rows takes a column of any length; otherwise the
    // lengths must match.
    const bool empty = m_columns.empty() && !m_index && m_rows == 0;
    if (!empty && column.size() != rowCount())
        throw ColumnError("column '" + column.name() + "' has " + std::to_string(column.size()) +
                          " rows, the table " + std::to_string(rowCount()));
}

void Table::addColumn(Column column) {
    insertColumn(m_columns.size(), std::move(column));
}

void Table::insertColumn(std::size_t pos, Column column) {
    // pos equal to the column count appends; only larger positions reach checkPos, which throws.
    if (pos > m_columns.size()) checkPos(pos, m_columns.size());
    checkLength(column);
    // Recorded so that the count survives if every column is later removed.
    m_rows = column.size();
    m_columns.insert(m_columns.begin() + static_cast<std::ptrdiff_t>(pos), std::move(column));
}

void Table::replaceColumn(std::size_t pos, Column column) {
    checkPos(pos, m_columns.size());
    // Unlike insertColumn there is no exemption here: even the only column must be replaced by one
    // of the same length.
    if (column.size() != rowCount())
        throw ColumnError("column '" + column.name() + "' has " + std::to_string(column.size()) +
                          " rows, the table " + std::to_string(rowCount()));
    m_columns[pos] = std::move(column);
}

Column Table::removeColumn(std::size_t pos) {
    checkPos(pos, m_columns.size());
    // Taken before the erase, so the row count is kept when this was the only column.
    m_rows = rowCount();
    Column c = std::move(m_columns[pos]);
    m_columns.erase(m_columns.begin() + static_cast<std::ptrdiff_t>(pos));
    return c;
}

void Table::renameColumn(std::size_t pos, std::string name) {
    checkPos(pos, m_columns.size());
    m_columns[pos].setName(std::move(name));
}

void Table::toNumbers(std::size_t pos, NotNumbers* left) {
    Column& c = column(pos);
    switch (c.kind()) {
        case Kind::Numbers:
            return;
        case Kind::DateTimes:
            throw ColumnError("column '" + c.name() + "' holds date-times");
        case Kind::Unread:
            // An unread column has no values to convert; rows noted as not numbers are marked
            // missing as well, so dropMissingRows drops them.
            if (c.hasNotes())
                for (std::uint8_t& n : c.notes())
                    if (n & kNoteNotNumber) n |= kNoteMissing;
            return;
        case Kind::Texts:
            break;
    }
    const std::size_t n = c.size();
    std::vector<double> values(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto v = readNumber(c.text(i));
        // Unreadable texts, missing markers included, become NaN; only rows the column does not
        // report missing are counted in left.
        values[i] = v ? *v : std::nan("");
        // count grows on every such row, but first and firstRow are set only while it is zero, so
        // a NotNumbers shared across calls sums the counts and keeps its first failure.
        if (!v && left && !c.isMissing(i) && left->count++ == 0) {
            left->firstRow = i;
            left->first = std::string(c.text(i));
        }
    }
    c = Column::numbers(c.name(), std::move(values));
}

void Table::toDateTimes(std::size_t pos, std::string* note) {
    Column& c = column(pos);
    switch (c.kind()) {
        case Kind::Unread:
            throwUnread(c);
        case Kind::DateTimes:
            return;
        case Kind::Numbers: {
            // Whole numbers may be years (2024) or compact dates (20240305, 202403051300);
            // they are read in the digits a file gives them, anything else fails as text.
            std::vector<std::string> digits(c.size());
            const std::vector<double>& v = c.numbers();
            for (std::size_t r = 0; r < v.size(); ++r) {
                if (std::isnan(v[r])) continue;
                // A whole non-negative value below 1e15 is printed as plain digits, e.g.
                // 20240305.0 as "20240305", which parseDateTimes reads as a compact date. NaN rows
                // stay empty and so missing.
                const bool whole = v[r] >= 0 && v[r] < 1e15 && v[r] == std::floor(v[r]);
                digits[r] = whole ? std::to_string(static_cast<long long>(v[r])) : c.toText(r);
            }
            c = parseDateTimes(Column::texts(c.name(), digits), "column '" + c.name() + "'", note);
            return;
        }
        case Kind::Texts:
            break;
    }
    c = parseDateTimes(c, "column '" + c.name() + "'", note);
}

void Table::dropDuplicates(std::size_t pos) {
    const Column& c = column(pos);
    const std::size_t n = c.size();
    std::vector<std::size_t> keep;
    switch (c.kind()) {
        case Kind::DateTimes: {
            const auto& v = c.dateTimes();
            // A time series in strictly increasing order, the usual case, has no duplicates.
            if (std::adjacent_find(v.begin(), v.end(), std::greater_equal<std::int64_t>()) ==
                v.end())
                return;
            keep = lastOfEach<std::int64_t>(n, [&](std::size_t i) { return v[i]; });
            break;
        }
        case Kind::Numbers: {
            // Compare as bit patterns, with every NaN and both zeros made one value each.
            const auto& v = c.numbers();
            keep = lastOfEach<std::uint64_t>(n, [&](std::size_t i) {
                double d = v[i];
                // All NaNs share one pattern, so missing rows are duplicates of each other and
                // only the last survives; -0.0 likewise becomes 0.0.
                if (std::isnan(d)) d = std::nan("");
                if (d == 0.0) d = 0.0;
                std::uint64_t bits;
                std::memcpy(&bits, &d, sizeof bits);
                return bits;
            });
            break;
        }
        case Kind::Texts:
            // Empty texts form one key like any other, so only the last empty row survives.
            keep = lastOfEach<std::string_view>(n, [&](std::size_t i) { return c.text(i); });
            break;
        case Kind::Unread:
            throwUnread(c);
    }
    if (keep.size() != n) takeRows(keep);
}

void Table::sortBy(std::size_t pos) {
    const Column& c = column(pos);
    const std::size_t n = c.size();
    if (c.kind() == Kind::DateTimes) {
        const auto& v = c.dateTimes();
        // Missing time is the smallest value, so a sorted column with no missing values has none
        // at its front; only then is there nothing to do.
        if (std::is_sorted(v.begin(), v.end()) && (v.empty() || v.front() != kMissingTime)) return;
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    switch (c.kind()) {
        case Kind::Unread:
            throwUnread(c);
        case Kind::DateTimes: {
            const auto& v = c.dateTimes();
            // kMissingTime is the smallest value; move it last.
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                const bool ma = v[a] == kMissingTime, mb = v[b] == kMissingTime;
                if (ma || mb) return !ma && mb;
                return v[a] < v[b];
            });
            break;
        }
        case Kind::Numbers: {
            const auto& v = c.numbers();
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                const bool ma = std::isnan(v[a]), mb = std::isnan(v[b]);
                if (ma || mb) return !ma && mb;
                return v[a] < v[b];
            });
            break;
        }
        case Kind::Texts:
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                const std::string_view ta = c.text(a), tb = c.text(b);
                if (ta.empty() || tb.empty()) return !ta.empty() && tb.empty();
                return ta < tb;
            });
            break;
    }
    // An order still 0, 1, 2, ... means the stable sort moved nothing, and the rows are left
    // untouched.
    if (!std::is_sorted(order.begin(), order.end())) takeRows(order);
}

void Table::dropDuplicatesAndSort(std::size_t pos) {
    const Column& c = column(pos);
    // Other kinds take the two steps in turn; the combined pass below is for date-times only.
    if (c.kind() != Kind::DateTimes) {
        dropDuplicates(pos);
        sortBy(pos);
        return;
    }
    const auto& v = c.dateTimes();
    const std::size_t n = v.size();
    // kMissingTime is the smallest value, so strictly increasing values hold it at most first.
    if (std::adjacent_find(v.begin(), v.end(), std::greater_equal<std::int64_t>()) == v.end() &&
        (n == 0 || v.front() != kMissingTime))
        return;
    // Sorted by value with missing values last, and by row among equal values: the last row
    // of each run of equal values is the one to keep.
    const auto keyOf = [&v](std::size_t i) {
        // Flipping the sign bit maps signed order onto unsigned order (-1 to 0x7FF...F, 0 to
        // 0x800...0), and missing becomes the largest key, so it sorts last.
        return v[i] == kMissingTime ? ~std::uint64_t{0}
                                    : static_cast<std::uint64_t>(v[i]) ^ (std::uint64_t{1} << 63);
    };
    std::vector<std::size_t> keep;
    keep.reserve(n);
    // Keeps the last row of each key from rows handed over in (key, row) order.
    std::size_t held = n;
    const auto hand = [&](std::size_t i) {
        // held == n means nothing is held. A row is pushed only when the next row handed over has
        // another key, so of each run of equal keys only its last row survives.
        if (held != n && keyOf(held) != keyOf(i)) keep.push_back(held);
        held = i;
    };
    // A logger's series is mostly in order: a few rows out of place, a repeated time stamp.
    // The rows that lie below an earlier value are set aside and sorted alone; the others are
    // in order already, and the two merge. When too many are out of place, all are sorted.
    std::vector<std::pair<std::uint64_t, std::size_t>> aside;
    std::uint64_t top = 0;
    // top is the largest key among rows left in place. The scan stops once more than n/16 rows are
    // aside, so with fewer than 16 rows a single row out of place sends everything to a full sort.
    for (std::size_t i = 0; i < n && aside.size() <= n / 16; ++i) {
        const std::uint64_t key = keyOf(i);
        // Missing rows always go aside: their key is the largest and would otherwise lift top so
        // that every later row went aside.
        if (key >= top && v[i] != kMissingTime)
            top = key;
        else
            aside.emplace_back(key, i);
    }
    if (aside.size() <= n / 16) {
        std::vector<std::size_t> asideRows;  // ascending, as they were met
        asideRows.reserve(aside.size());
        for (const auto& e : aside) asideRows.push_back(e.second);
        std::sort(aside.begin(), aside.end());
        auto a = aside.begin();
        auto skip = asideRows.begin();
        for (std::size_t i = 0; i < n; ++i) {
            if (skip != asideRows.end() && *skip == i) {
                ++skip;
                continue;
            }
            const std::pair<std::uint64_t, std::size_t> here{keyOf(i), i};
            // In-place rows rise by (key, row), and aside is sorted by the same pair, so this
            // merges both in that order. E.g. with the limit not reached, keys 10, 20, 15, 20, 30
            // set row 2 aside; rows are handed over as 0, 2, 1, 3, 4 and keep becomes 0, 2, 3, 4.
            for (; a != aside.end() && *a < here; ++a) hand(a->second);
            hand(i);
        }
        for (; a != aside.end(); ++a) hand(a->second);
    } else {
        std::vector<std::pair<std::uint64_t, std::size_t>> order(n);
        for (std::size_t i = 0; i < n; ++i) order[i] = {keyOf(i), i};
        std::sort(order.begin(), order.end());
        for (const auto& e : order) hand(e.second);
    }
    // The last row held is the final key's last row. keep lists rows in sorted order, so takeRows
    // both drops and reorders.
    if (held != n) keep.push_back(held);
    takeRows(keep);
}

void Table::dropMissingRows() {
    const std::size_t n = rowCount();
    std::vector<std::uint8_t> drop(n, 0);
    auto mark = [&](const Column& c) {
        switch (c.kind()) {
            case Kind::Numbers: {
                const double* v = c.numbers().data();
                for (std::size_t i = 0; i < n; ++i) drop[i] |= std::isnan(v[i]) ? 1 : 0;
                return;
            }
            case Kind::DateTimes: {
                const std::int64_t* v = c.dateTimes().data();
                for (std::size_t i = 0; i < n; ++i) drop[i] |= v[i] == kMissingTime ? 1 : 0;
                return;
            }
            case Kind::Texts:
                // Only an empty text counts as missing here; a non-empty marker such as NA is not
                // dropped.
                for (std::size_t i = 0; i < n; ++i) drop[i] |= c.text(i).empty() ? 1 : 0;
                return;
            case Kind::Unread: {
                const std::uint8_t* v = c.notes().data();
                for (std::size_t i = 0; i < n; ++i) drop[i] |= v[i] & kNoteMissing;
                return;
            }
        }
    };
    for (const Column& c : m_columns) mark(c);
    // The index counts too, so a row missing only its index value is dropped.
    if (m_index) mark(*m_index);
    // The common case, nothing missing, takes no list of rows.
    if (std::find(drop.begin(), drop.end(), std::uint8_t{1}) == drop.end()) return;
    std::vector<std::size_t> keep;
    keep.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        if (!drop[i]) keep.push_back(i);
    if (keep.size() != n) takeRows(keep);
}

void Table::takeRows(const std::vector<std::size_t>& rows) {
    // Every column and the index take the same list, which keeps them aligned; m_rows is set so
    // the count holds even with no columns.
    for (Column& c : m_columns) c.keepRows(rows);
    if (m_index) m_index->keepRows(rows);
    m_rows = rows.size();
}

void Table::setIndex(std::size_t pos) {
    checkPos(pos, m_columns.size());
    m_rows = rowCount();
    m_index = std::move(m_columns[pos]);
    m_columns.erase(m_columns.begin() + static_cast<std::ptrdiff_t>(pos));
}

std::optional<Column> Table::takeIndex() {
    m_rows = rowCount();
    std::optional<Column> index = std::move(m_index);
    // A moved-from optional stays engaged, so it is reset to leave the table without an index.
    m_index.reset();
    return index;
}

Table join(std::vector<Table> tables) {
    for (const Table& t : tables)
        if (t.index()) throw ColumnError("cannot join tables with a row index");
    // A single table is returned as it is; an empty list gives an empty table.
    if (tables.size() == 1) return std::move(tables.front());
    // The result's columns in order of first appearance, each of the kind of its parts: texts
    // if any part is texts or the parts disagree. Each table's column c is result column
    // at[t][c].
    NameIndex names;
    std::vector<Kind> kinds;
    std::vector<std::vector<std::size_t>> at(tables.size());
    for (std::size_t t = 0; t < tables.size(); ++t) {
        for (const Column& c : tables[t].columns()) {
            const auto [pos, fresh] = names.add(c.name());
            at[t].push_back(pos);
            if (fresh) {
                kinds.push_back(c.kind());
            } else if (kinds[pos] != c.kind()) {
                // A column read in one table and unread in another cannot be merged; any other
                // disagreement, such as numbers against texts, makes the result column texts.
                if (kinds[pos] == Kind::Unread || c.kind() == Kind::Unread)
                    throw ColumnError("cannot join column '" + c.name() +
                                      "' read in one table and not in another");
                kinds[pos] = Kind::Texts;
            }
        }
    }
    // Rows and column places are taken before any column moves out of its table.
    constexpr std::size_t kNone = SIZE_MAX;
    std::size_t total = 0;
    std::vector<std::size_t> rows;
    std::vector<std::vector<std::size_t>> place(tables.size(),
                                                std::vector<std::size_t>(names.size(), kNone));
    for (std::size_t t = 0; t < tables.size(); ++t) {
        rows.push_back(tables[t].rowCount());
        total += rows.back();
        // place maps each result column back to its position in table t, and holds kNone where t
        // lacks it.
        for (std::size_t c = 0; c < at[t].size(); ++c) place[t][at[t][c]] = c;
    }

    Table result;
    for (std::size_t pos = 0; pos < names.size(); ++pos) {
        const Kind kind = kinds[pos];
        Column out = Column::missing(names.name(pos), kind, 0);
        std::size_t t = 0;
        // The first table's column, when it has the result's kind, is taken over as it is.
        if (place[0][pos] != kNone && tables[0].column(place[0][pos]).kind() == kind) {
            out = std::move(tables[0].column(place[0][pos]));
            t = 1;
        }
        out.reserve(total);
        for (; t < tables.size(); ++t) {
            // A table without the column adds as many missing values as it has rows, so every
            // result column reaches total rows.
            if (place[t][pos] != kNone)
                out.append(tables[t].column(place[t][pos]));
            else
                out.appendMissing(rows[t]);
        }
        result.addColumn(std::move(out));
    }
    return result;
}

}  // namespace table
