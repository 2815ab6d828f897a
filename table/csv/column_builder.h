#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "table/column.h"
#include "table/csv/dialect.h"
#include "table/date_time.h"
#include "table/number.h"

namespace table::csv {

/// A finite number, as a whole field; the common forms in one from_chars call.
inline bool fieldNumber(std::string_view f, double& value) {
    if (readPlainDecimal(f, value)) return true;
    const char* last = f.data() + f.size();
    const auto [end, ec] = std::from_chars(f.data(), last, value, std::chars_format::general);
    if (ec == std::errc() && end == last && std::isfinite(value)) return true;
    if (!f.empty() && f.front() == '+') {
        if (const auto v = readNumber(f)) {
            value = *v;
            return true;
        }
    }
    return false;
}

/// A number with a decimal comma ("12,5" is 12.5) or a point, in one parse.
inline bool decimalCommaNumber(std::string_view f, double& value) {
    if (f.empty()) return false;  // a missing field has no data pointer for memchr
    const void* comma = std::memchr(f.data(), ',', f.size());
    if (!comma) return fieldNumber(f, value);
    char buf[64];
    if (f.size() > sizeof buf) return false;
    std::memcpy(buf, f.data(), f.size());
    // A second comma or a point besides stops the parse short: not a number.
    buf[static_cast<const char*>(comma) - f.data()] = '.';
    return fieldNumber(std::string_view(buf, f.size()), value);
}

/// Builds one column, deciding its kind over every row. It stays numbers until a value that
/// is neither a number nor a missing marker turns up at some row; from there on it collects
/// texts, and the rows before it get their texts from one second reading of the text after
/// the first (readRows), shared by all such columns, so that wide files with late texts stay
/// linear. Texts are kept as UTF-8, and in a file with decimal commas a number among texts is
/// kept with a point, so that the column still converts to numbers later.
class ColumnBuilder {
public:
    /// `start`: Numbers (turning to texts at the first text), Texts from the first row,
    /// DateTimes in the form of readPlainDateTime (with `sameText` only values that
    /// formatDateTime writes back alike; any other value that is not missing sets
    /// `otherDates`, and the column must be read again as written), or Unread (no values;
    /// with `notes`, a Note per row). With `numbersOut`, `timesOut` or `notesOut`, the value
    /// of row r goes to out[r] rather than into the column, as long as the column holds
    /// numbers, date-times or notes.
    ColumnBuilder(std::string name, Kind start, bool sameText, std::size_t rowsHint,
                  std::size_t dataBytes, const Dialect& dialect, bool& otherDates,
                  double* numbersOut = nullptr, std::int64_t* timesOut = nullptr,
                  bool notes = false, std::uint8_t* notesOut = nullptr);

    void add(std::string_view f, std::size_t row) {
        switch (m_column.kind()) {
            case Kind::Numbers:
                addNumberOrFlip(f, row);
                break;
            case Kind::Texts:
                addText(f);
                break;
            case Kind::DateTimes:
                addDateTime(f, row);
                break;
            case Kind::Unread:
                if (m_notes) addNote(f, row);
                break;
        }
    }

    Kind kind() const { return m_column.kind(); }
    /// The values went to the buffer given at construction, not into the column.
    bool wroteOut() const { return m_numbersOut || m_timesOut || m_notesOut; }

    /// Rows before the first text, whose texts addHeadText must still give.
    std::size_t rowsBefore() const { return m_rowsBefore; }
    void addHeadText(std::string_view f) {
        m_head.appendText(isMissingMarker(f) ? std::string_view() : stored(f));
    }

    /// The column of the `rows` rows read.
    Column take(std::size_t rows);

private:
    // Whether the value is missing, and whether a column of it converted to numbers
    // (Table::toNumbers) would hold a number: a number of the dialect, or, among texts,
    // one that readNumber reads (a text keeps its bytes but for a decimal comma, which only
    // a number of the dialect holds). The common short number needs no more than
    // readPlainDecimal; the rest is kept out of add(), which stays small enough to inline.
    void addNote(std::string_view f, std::size_t row) {
        double v;
        const std::uint8_t note = readPlainDecimal(f, v) ? 0 : noteOfOther(f);
        if (m_notesOut)
            m_notesOut[row] = note;
        else
            m_noteValues.push_back(note);
    }

    void addNumberOrFlip(std::string_view f, std::size_t row) {
        double v;
        if (m_dialect->decimalComma ? decimalCommaNumber(f, v) : fieldNumber(f, v)) {
            putNumber(row, v);
        } else if (isMissingMarker(f)) {
            putNumber(row, std::nan(""));
        } else {
            flipToTexts(f, row);
        }
    }

    void addText(std::string_view f) {
        m_column.appendText(isMissingMarker(f) ? std::string_view() : stored(f));
    }

    void addDateTime(std::string_view f, std::size_t row) {
        std::int64_t micros = 0;
        if (!readPlainDateTime(f, micros) || (m_sameText && f[10] != ' ')) {
            if (!isMissingMarker(f)) *m_otherDates = true;
            micros = kMissingTime;
        }
        if (m_timesOut)
            m_timesOut[row] = micros;
        else
            m_column.appendTime(micros);
    }

    void putNumber(std::size_t row, double v) {
        if (m_numbersOut)
            m_numbersOut[row] = v;
        else
            m_column.appendNumber(v);
    }

    void flipToTexts(std::string_view f, std::size_t row);
    std::uint8_t noteOfOther(std::string_view f) const;
    std::size_t textBytes(std::size_t rows, std::size_t sampleBytes) const;
    // The field as the column keeps it; a view of m_scratch where it had to change.
    std::string_view stored(std::string_view f);

    Column m_column;
    Column m_head;
    std::size_t m_rowsBefore = 0;
    std::size_t m_rowsHint;
    std::size_t m_dataBytes;
    const Dialect* m_dialect;
    bool* m_otherDates;
    bool m_sameText;
    bool m_notes;
    double* m_numbersOut;
    std::int64_t* m_timesOut;
    std::uint8_t* m_notesOut;
    std::vector<std::uint8_t> m_noteValues;
    std::string m_scratch;
};

}  // namespace table::csv
