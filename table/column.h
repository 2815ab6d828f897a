#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "table/errors.h"

namespace table {

/// What a column holds.
enum class Kind {
    Numbers,    ///< double; NaN is a missing value
    Texts,      ///< UTF-8 texts; the empty text is a missing value
    DateTimes,  ///< microseconds since 1970-01-01 00:00:00, naive wall clock; kMissingTime
    /// Values that were not read (a reader asked for other columns): only the row count and,
    /// when kept, per row whether the value is missing (Column::notes). No value can be had.
    Unread,
};

/// Per-row notes of an Unread column, as bits.
enum Note : std::uint8_t {
    kNoteMissing = 1,    ///< the value is missing
    kNoteNotNumber = 2,  ///< the value does not read as a number (a missing one neither)
};

/// The missing value of a date-time column.
constexpr std::int64_t kMissingTime = std::numeric_limits<std::int64_t>::min();

/// Reserves room for `n` values in `v` as columns reserve their own: a large buffer asks for
/// huge pages, which fault in several times faster than small ones.
void reserveValues(std::vector<double>& v, std::size_t n);

/// One named column of numbers, texts or date-times. A value type: copies are deep.
/// Accessors for another kind than the column's throw std::logic_error.
class Column {
public:
    Column() = default;

    /// A column of numbers; NaN marks a missing value.
    static Column numbers(std::string name, std::vector<double> values);
    /// A column of texts; an empty text marks a missing value.
    static Column texts(std::string name, const std::vector<std::string>& values);
    /// A column of date-times in microseconds since the epoch; kMissingTime marks missing.
    static Column dateTimes(std::string name, std::vector<std::int64_t> values);
    /// A column of `rows` missing values of the given kind (Unread: with notes that say so).
    static Column missing(std::string name, Kind kind, std::size_t rows);
    /// An Unread column of `rows` rows of which nothing is known.
    static Column unread(std::string name, std::size_t rows);
    /// An Unread column with a Note bit set per row.
    static Column unread(std::string name, std::vector<std::uint8_t> notes);

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    Kind kind() const { return m_kind; }
    std::size_t size() const;

    /// Whether values are missing; an Unread column without notes throws std::logic_error.
    bool isMissing(std::size_t row) const;
    std::size_t missingCount() const;
    /// An Unread column that knows which of its values are missing.
    bool hasNotes() const { return m_kind == Kind::Unread && m_hasNotes; }
    /// The Note bits of an Unread column with notes; may be changed in place, length fixed.
    const std::vector<std::uint8_t>& notes() const;
    std::vector<std::uint8_t>& notes();

    /// The numbers; the vector may be changed in place, its length must stay.
    const std::vector<double>& numbers() const;
    std::vector<double>& numbers();
    /// The date-times (microseconds since the epoch); may be changed in place, length fixed.
    const std::vector<std::int64_t>& dateTimes() const;
    std::vector<std::int64_t>& dateTimes();
    /// The text of one row of a text column; empty when missing. Valid until the column
    /// changes.
    std::string_view text(std::size_t row) const;

    /// Any cell as text: a text as it stands, a number in its shortest round-trip form, a
    /// date-time as "YYYY-MM-DD HH:MM:SS[.ffffff]", a missing value as "". Unread columns
    /// throw std::logic_error.
    std::string toText(std::size_t row) const;

    /// Appends one value to a column of that kind (NaN / empty / kMissingTime = missing).
    void appendNumber(double value) { m_numbers.push_back(value); }
    void appendTime(std::int64_t micros) { m_times.push_back(micros); }
    void appendText(std::string_view text) {
        if (m_offsets.empty()) m_offsets.push_back(0);  // no text yet
        m_chars.append(text.data(), text.size());
        m_offsets.push_back(m_chars.size());
    }
    /// Appends `count` missing values.
    void appendMissing(std::size_t count);
    /// Appends every row of `other`, which must be of the same kind, or of any kind but
    /// Unread when this column holds texts (its cells join as toText());
    /// ColumnError otherwise. Unread columns keep notes when both have them.
    void append(const Column& other);

    /// A new column (same name and kind) holding rows[0], rows[1], ... of this one.
    Column takeRows(const std::vector<std::size_t>& rows) const;
    /// Becomes takeRows(rows), in place where few rows move towards the end (a nearly
    /// ordered list, rows dropped), so that a large column needs no second buffer.
    void keepRows(const std::vector<std::size_t>& rows);

    /// Turns this column into a text column of toText() of every cell (no-op for texts).
    void makeTexts();

    /// Reserves room for `rows` rows and, for texts, `textBytes` bytes of text.
    void reserve(std::size_t rows, std::size_t textBytes = 0);

private:
    std::string m_name;
    Kind m_kind = Kind::Numbers;
    std::vector<double> m_numbers;
    std::vector<std::int64_t> m_times;
    // Texts live back to back in one buffer; row i is [m_offsets[i], m_offsets[i + 1]).
    // Empty until the first text, so that a column that holds none allocates nothing.
    std::string m_chars;
    std::vector<std::uint64_t> m_offsets;
    // Unread: the row count, and the notes when m_hasNotes.
    std::size_t m_unreadRows = 0;
    bool m_hasNotes = false;
    std::vector<std::uint8_t> m_notes;
};

}  // namespace table
