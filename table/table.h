#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "table/column.h"
#include "table/errors.h"

namespace table {

/// The texts of a column that a conversion to numbers left out: present, not numbers.
struct NotNumbers {
    std::size_t count = 0;
    std::size_t firstRow = 0;  ///< the row of the first, when there is one
    std::string first;         ///< its text
};

/// An ordered list of named columns of equal length, rows numbered 0..rowCount()-1, and an
/// optional row index column kept apart from the columns. A value type.
/// Column positions out of range throw std::out_of_range; unknown names throw ColumnError.
class Table {
public:
    Table() = default;

    std::size_t rowCount() const;
    std::size_t columnCount() const { return m_columns.size(); }

    const Column& column(std::size_t pos) const;
    Column& column(std::size_t pos);
    const Column& column(const std::string& name) const;
    const std::vector<Column>& columns() const { return m_columns; }
    /// Position of the first column with that name, if any.
    std::optional<std::size_t> find(const std::string& name) const;

    /// Adds a column at the end (or at `pos`); its length must match rowCount() unless the
    /// table has no columns yet (ColumnError otherwise).
    void addColumn(Column column);
    void insertColumn(std::size_t pos, Column column);
    /// Replaces the column at `pos`; the length must match.
    void replaceColumn(std::size_t pos, Column column);
    /// Removes and returns the column at `pos`.
    Column removeColumn(std::size_t pos);
    void renameColumn(std::size_t pos, std::string name);

    /// Converts the column to numbers: a text that reads as a number (readNumber) keeps it,
    /// every other text becomes missing (told in `left`, when given). Numbers stay; date-times
    /// throw ColumnError. An Unread column stays unread; with notes, a value that is not
    /// a number becomes missing, as it would among read values.
    void toNumbers(std::size_t pos, NotNumbers* left = nullptr);
    /// Converts the column to date-times (parseDateTimes, which may leave a `note`; throws
    /// ParseError when the values are not date-times). Date-times stay; numbers are read by
    /// their digits, so that whole numbers can be years or compact dates.
    void toDateTimes(std::size_t pos, std::string* note = nullptr);

    /// The next three throw ColumnError for an Unread column.
    /// Keeps, for each value of the column, only the last row holding it (all missing
    /// values count as one value); the remaining rows keep their order.
    void dropDuplicates(std::size_t pos);
    /// Sorts the rows by the column, ascending and stable; missing values go last.
    void sortBy(std::size_t pos);
    /// dropDuplicates, then sortBy, in one step: for a column of date-times one pass when the
    /// values are already strictly increasing; else, when only a few rows are out of order,
    /// those are sorted alone and merged with the rest, and otherwise all are sorted.
    void dropDuplicatesAndSort(std::size_t pos);
    /// Removes every row with a missing value in any column or in the row index. An Unread
    /// column without notes throws std::logic_error.
    void dropMissingRows();
    /// Keeps the given rows in the given order (each < rowCount()); in place, when few of
    /// them move towards the end.
    void takeRows(const std::vector<std::size_t>& rows);

    /// Moves the column at `pos` out of the columns into the row index (replacing any).
    void setIndex(std::size_t pos);
    const Column* index() const { return m_index ? &*m_index : nullptr; }
    /// Takes the row index out of the table (nothing if none).
    std::optional<Column> takeIndex();

private:
    void checkLength(const Column& column) const;

    std::vector<Column> m_columns;
    std::optional<Column> m_index;
    std::size_t m_rows = 0;  // rows of a table whose columns were all removed
};

/// Joins tables row-wise: their rows one after the other, in list order. The columns are
/// those of all tables matched by name, in order of first appearance; a table lacking a
/// column gives missing values there. A column that is texts in any table becomes texts
/// (numbers and date-times joining it as text); numbers meeting date-times become texts.
/// Unread columns join only with Unread columns (ColumnError otherwise).
/// Row indexes are not joined (ColumnError if any table has one). Pass the tables
/// with std::move to let the result take over the first table's columns without a copy.
Table join(std::vector<Table> tables);

}  // namespace table
