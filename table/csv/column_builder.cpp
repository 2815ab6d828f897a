/*
 * Carries the out-of-line steps of ColumnBuilder, which the header's inline add() calls for each
 * field. When a numbers column meets a text, flipToTexts rebuilds it as a texts column that starts
 * with that text, with an empty head column waiting for the earlier rows, which addHeadText fills
 * later. take then joins the head and the rest. stored() gives each kept text as UTF-8 with a
 * decimal comma made a point, reusing m_scratch, so a view it returns lasts only until its next
 * call.
 */
#include "table/csv/column_builder.h"

#include <algorithm>

#include "table/text_encoding.h"

namespace table::csv {
namespace {

// True when `f`, blanks at both ends aside, holds only characters that a number of any
// form read here may hold (a decimal comma included): false for dates and words at the first
// character that no number has.
bool numberCharacters(std::string_view f) {
    while (!f.empty() && isBlank(f.front())) f.remove_prefix(1);
    while (!f.empty() && isBlank(f.back())) f.remove_suffix(1);
    for (const char c : f) {
        // With unsigned wrap-around, a character below '0' gives a huge value, so one comparison
        // checks both ends of the digit range.
        const bool digit = static_cast<unsigned>(c) - unsigned{'0'} < 10;
        if (!digit && c != '.' && c != ',' && c != '-' && c != '+' && c != 'e' && c != 'E')
            return false;
    }
    return true;
}

bool hasHighByte(std::string_view f) {
    for (const char c : f)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

}  // namespace

ColumnBuilder::ColumnBuilder(std::string name, Kind start, bool sameText, std::size_t rowsHint,
                             std::size_t dataBytes, const Dialect& dialect, bool& otherDates,
                             double* numbersOut, std::int64_t* timesOut, bool notes,
                             std::uint8_t* notesOut)
    : m_rowsHint(rowsHint),
      m_dataBytes(dataBytes),
      m_dialect(&dialect),
      m_otherDates(&otherDates),
      m_sameText(sameText),
      m_notes(start == Kind::Unread && notes),
      m_numbersOut(start == Kind::Numbers ? numbersOut : nullptr),
      m_timesOut(start == Kind::DateTimes ? timesOut : nullptr),
      m_notesOut(m_notes ? notesOut : nullptr) {
    m_column = start == Kind::Unread ? Column::unread(std::move(name), 0)
                                     : Column::missing(std::move(name), start, 0);
    if (m_notes && !m_notesOut) m_noteValues.reserve(rowsHint);
    // Reserves only where values stay in the column: with an out buffer the column receives
    // nothing, and an Unread column keeps no values; texts guess 16 bytes per field.
    if (!m_numbersOut && !m_timesOut && start != Kind::Unread)
        m_column.reserve(rowsHint, start == Kind::Texts ? textBytes(rowsHint, 16) : 0);
}

void ColumnBuilder::flipToTexts(std::string_view f, std::size_t row) {
    // The numbers already read are dropped, not converted: the rows before `row` get their texts
    // later through addHeadText, which appends to m_head.
    m_numbersOut = nullptr;
    m_rowsBefore = row;
    Column texts = Column::missing(m_column.name(), Kind::Texts, 0);
    texts.reserve(m_rowsHint, textBytes(m_rowsHint, f.size()));
    m_column = std::move(texts);
    m_column.appendText(stored(f));
    // At row 0 there is no head, and m_rowsBefore stays 0, so take returns m_column as it is.
    if (row > 0) {
        m_head = Column::missing(m_column.name(), Kind::Texts, 0);
        m_head.reserve(row, textBytes(row, f.size()));
    }
}

std::uint8_t ColumnBuilder::noteOfOther(std::string_view f) const {
    constexpr std::uint8_t kMissing = kNoteMissing | kNoteNotNumber;
    constexpr std::uint8_t kNotNumber = kNoteNotNumber;
    // A date, a word: no parse needed to tell.
    if (!numberCharacters(f)) return isMissingMarker(f) ? kMissing : kNotNumber;
    double v;
    // The dialect's number parse runs before isMissingMarker, so a field that parses as a number
    // gets note 0.
    if (m_dialect->decimalComma ? decimalCommaNumber(f, v) : fieldNumber(f, v)) return 0;
    if (isMissingMarker(f)) return kMissing;
    // Among texts a decimal comma stays, so readNumber decides whether a later conversion to
    // numbers would read it.
    return readNumber(f) ? 0 : kNotNumber;
}

Column ColumnBuilder::take(std::size_t rows) {
    if (m_column.kind() == Kind::Unread)
        return m_notes ? Column::unread(m_column.name(), std::move(m_noteValues))
                       : Column::unread(m_column.name(), rows);
    if (m_rowsBefore == 0) return std::move(m_column);
    // The head rows, 0 up to rowsBefore, come first, and the rows from the flip on follow them.
    m_head.append(m_column);
    m_column = Column();
    return std::move(m_head);
}

std::size_t ColumnBuilder::textBytes(std::size_t rows, std::size_t sampleBytes) const {
    // For 1000 rows of 16-byte samples this is 1000 × 18 = 18000 bytes, capped by the data size,
    // plus 64.
    return std::min(rows * (sampleBytes + 2), m_dataBytes) + 64;
}

std::string_view ColumnBuilder::stored(std::string_view f) {
    if (m_dialect->encoding == Encoding::Windows1252 && hasHighByte(f)) {
        m_scratch.clear();
        appendWindows1252AsUtf8(m_scratch, f);
        f = m_scratch;
    }
    double v;
    if (m_dialect->decimalComma && f.find(',') != std::string_view::npos &&
        decimalCommaNumber(f, v)) {
        // When no re-encoding took place, the field is first copied into m_scratch, so the comma
        // is replaced there and never in the text being read.
        if (f.data() != m_scratch.data()) m_scratch.assign(f.data(), f.size());
        std::replace(m_scratch.begin(), m_scratch.end(), ',', '.');
        f = m_scratch;
    }
    return f;
}

}  // namespace table::csv
