/*
 * Keeps one named table column in one of four stores chosen by its Kind: doubles with NaN as
 * missing, texts packed back to back in one buffer with an offset vector, int64 date-times with
 * kMissingTime as missing, or, for Unread columns, a row count with optional per-row Note bits.
 * The factory functions set the kind and fill only that store, and every typed accessor checks the
 * kind first and throws std::logic_error on a mismatch. append, takeRows, keepRows and makeTexts
 * move rows between columns; keepRows tries an in-place gather and falls back to building a new
 * column with takeRows. Large buffers go through reserveLarge, which rounds the capacity up to
 * whole 2 MiB pages and then asks the kernel for huge pages.
 */
#include "table/column.h"

#include <sys/mman.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "table/date_time.h"

namespace table {
namespace {

// Used only to build error messages; the trailing "?" is reached only by a value outside the four
// enumerators.
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Numbers:
            return "numbers";
        case Kind::Texts:
            return "texts";
        case Kind::DateTimes:
            return "date-times";
        case Kind::Unread:
            return "values that were not read";
    }
    return "?";
}

// 2 << 20 is 2 MiB, the huge page size that the rounding and the advice below work in.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Fresh pages fault in slowly with 4 KiB pages; large column buffers ask for huge pages.
// The advice covers every page the buffer touches, the ones it starts and ends in too: the
// kernel puts a huge page only where a whole aligned 2 MiB range lies in advised memory.
// The allocator has already written its header into the first page, which keeps the first
// range from faulting in as one huge page; that range is made one at once (MADV_COLLAPSE,
// which keeps what the page holds). All of it is a hint and may fail.
void adviseHugePages(const void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    // A buffer under 4 MiB may hold no whole aligned 2 MiB range, so it gets no advice at all.
    if (bytes < 2 * kHugePage) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    const auto begin = at & ~(page - 1);
    const auto end = (at + bytes + page - 1) & ~(page - 1);
    // When the kernel refuses the advice, the collapse of the first range is not tried either.
    if (::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) != 0) return;
#ifndef MADV_COLLAPSE
    constexpr int MADV_COLLAPSE = 25;
#endif
    // The 2 MiB range holding the first value is collapsed only when it starts inside the advised
    // span; otherwise it would reach memory before the buffer's first page.
    const auto head = at & ~(std::uintptr_t{kHugePage} - 1);
    if (head >= begin) ::madvise(reinterpret_cast<void*>(head), kHugePage, MADV_COLLAPSE);
#else
    (void)data;
    (void)bytes;
#endif
}

// Room for n values of a large buffer, rounded up so that the allocation (a mapping of its
// own, with a small header before the values) spans whole 2 MiB pages: the kernel aligns such
// mappings to 2 MiB, so that the values start in the mapping's first huge page.
template <typename V>
std::size_t roomFor(std::size_t n) {
    constexpr std::size_t kHeader = 64, size = sizeof(typename V::value_type);
    const std::size_t bytes = n * size;
    // Small buffers are left at the requested size, and so are counts whose byte size could
    // overflow in the rounding below.
    if (bytes < 2 * kHugePage || n > (std::size_t{1} << 58) / size) return n;
    // Example for doubles: n = 600000 is 4800000 bytes; adding the 64-byte header rounds that up
    // to 6291456 (three huge pages), and (6291456 - 64) / 8 gives room for 786424 values.
    const std::size_t whole = (bytes + kHeader + kHugePage - 1) / kHugePage * kHugePage;
    return (whole - kHeader) / size;
}

template <typename V>
void reserveLarge(V& v, std::size_t n) {
    // Only growth reserves; a buffer that is already large enough is neither reallocated nor
    // advised again.
    if (n <= v.capacity()) return;
    v.reserve(roomFor<V>(n));
    // The advice covers the whole capacity, including the slack that roomFor added.
    adviseHugePages(v.data(), v.capacity() * sizeof(v[0]));
}

}  // namespace

void reserveValues(std::vector<double>& v, std::size_t n) {
    reserveLarge(v, n);
}

Column Column::numbers(std::string name, std::vector<double> values) {
    Column c;
    c.m_name = std::move(name);
    c.m_kind = Kind::Numbers;
    c.m_numbers = std::move(values);
    return c;
}

// Summing the text lengths first lets the character buffer and the offsets be reserved once,
// before any row is appended.
Column Column::texts(std::string name, const std::vector<std::string>& values) {
    Column c;
    c.m_name = std::move(name);
    c.m_kind = Kind::Texts;
    std::size_t bytes = 0;
    for (const auto& v : values) bytes += v.size();
    c.reserve(values.size(), bytes);
    for (const auto& v : values) c.appendText(v);
    return c;
}

Column Column::dateTimes(std::string name, std::vector<std::int64_t> values) {
    Column c;
    c.m_name = std::move(name);
    c.m_kind = Kind::DateTimes;
    c.m_times = std::move(values);
    return c;
}

Column Column::missing(std::string name, Kind kind, std::size_t rows) {
    Column c;
    c.m_name = std::move(name);
    c.m_kind = kind;
    c.m_hasNotes = kind == Kind::Unread;  // missing values are known to be missing
    c.appendMissing(rows);
    return c;
}

Column Column::unread(std::string name, std::size_t rows) {
    Column c;
    c.m_name = std::move(name);
    c.m_kind = Kind::Unread;
    c.m_unreadRows = rows;
    return c;
}

Column Column::unread(std::string name, std::vector<std::uint8_t> notes) {
    // The row count set here is replaced in effect by the notes, because size() reads the notes'
    // length whenever m_hasNotes is set.
    Column c = unread(std::move(name), notes.size());
    c.m_hasNotes = true;
    c.m_notes = std::move(notes);
    return c;
}

const std::vector<std::uint8_t>& Column::notes() const {
    // This throws for any kind but Unread, and also for an Unread column without notes; only the
    // latter adds ", without notes" to the message.
    if (!hasNotes())
        throw std::logic_error("column '" + m_name + "' holds " + kindName(m_kind) +
                               (m_kind == Kind::Unread ? ", without notes" : ""));
    return m_notes;
}

std::vector<std::uint8_t>& Column::notes() {
    // The const overload does the kind check. Casting const away is valid because this object is
    // not const itself.
    return const_cast<std::vector<std::uint8_t>&>(static_cast<const Column*>(this)->notes());
}

std::size_t Column::size() const {
    switch (m_kind) {
        case Kind::Numbers:
            return m_numbers.size();
        case Kind::Texts:
            // The offsets hold one more entry than there are rows, a leading 0, and stay empty
            // until the first text arrives.
            return m_offsets.empty() ? 0 : m_offsets.size() - 1;
        case Kind::DateTimes:
            return m_times.size();
        case Kind::Unread:
            return m_hasNotes ? m_notes.size() : m_unreadRows;
    }
    return 0;
}

bool Column::isMissing(std::size_t row) const {
    switch (m_kind) {
        case Kind::Numbers:
            // at() makes a bad row throw std::out_of_range rather than read past the end.
            return std::isnan(m_numbers.at(row));
        case Kind::Texts:
            return text(row).empty();
        case Kind::DateTimes:
            return m_times.at(row) == kMissingTime;
        case Kind::Unread:
            // notes() throws std::logic_error here when the Unread column keeps no notes.
            return (notes().at(row) & kNoteMissing) != 0;
    }
    return false;
}

std::size_t Column::missingCount() const {
    std::size_t count = 0;
    switch (m_kind) {
        case Kind::Numbers:
            for (const double v : m_numbers) count += std::isnan(v) ? 1 : 0;
            break;
        case Kind::DateTimes:
            for (const std::int64_t v : m_times) count += v == kMissingTime ? 1 : 0;
            break;
        case Kind::Texts:
            for (std::size_t i = 1; i < m_offsets.size(); ++i)
                count += m_offsets[i] == m_offsets[i - 1] ? 1 : 0;
            break;
        case Kind::Unread:
            // kNoteMissing is the bit worth 1, so adding the masked note counts one for each
            // missing row.
            for (const std::uint8_t n : notes()) count += n & kNoteMissing;
            break;
    }
    return count;
}

const std::vector<double>& Column::numbers() const {
    if (m_kind != Kind::Numbers)
        throw std::logic_error("column '" + m_name + "' holds " + kindName(m_kind));
    return m_numbers;
}

std::vector<double>& Column::numbers() {
    return const_cast<std::vector<double>&>(static_cast<const Column*>(this)->numbers());
}

const std::vector<std::int64_t>& Column::dateTimes() const {
    if (m_kind != Kind::DateTimes)
        throw std::logic_error("column '" + m_name + "' holds " + kindName(m_kind));
    return m_times;
}

std::vector<std::int64_t>& Column::dateTimes() {
    return const_cast<std::vector<std::int64_t>&>(static_cast<const Column*>(this)->dateTimes());
}

std::string_view Column::text(std::size_t row) const {
    if (m_kind != Kind::Texts)
        throw std::logic_error("column '" + m_name + "' holds " + kindName(m_kind));
    // row + 1 must index an offset. With no offsets yet, every row is out of range.
    if (row + 1 >= m_offsets.size()) throw std::out_of_range("row out of range");
    return std::string_view(m_chars).substr(m_offsets[row], m_offsets[row + 1] - m_offsets[row]);
}

std::string Column::toText(std::size_t row) const {
    switch (m_kind) {
        case Kind::Texts:
            return std::string(text(row));
        case Kind::Numbers: {
            const double v = m_numbers.at(row);
            if (std::isnan(v)) return {};
            char buf[32];
            // to_chars without a format gives the shortest form that reads back to the same
            // double, and it fits in 32 bytes.
            const auto res = std::to_chars(buf, buf + sizeof buf, v);
            return std::string(buf, res.ptr);
        }
        case Kind::DateTimes:
            return formatDateTime(m_times.at(row));
        case Kind::Unread:
            throw std::logic_error("column '" + m_name + "' holds " + kindName(m_kind));
    }
    return {};
}

void Column::appendMissing(std::size_t count) {
    switch (m_kind) {
        case Kind::Numbers:
            m_numbers.insert(m_numbers.end(), count, std::nan(""));
            break;
        case Kind::Texts:
            if (m_offsets.empty()) m_offsets.push_back(0);
            // Each missing text is a zero-length span at the current end of the character buffer.
            m_offsets.insert(m_offsets.end(), count, m_chars.size());
            break;
        case Kind::DateTimes:
            m_times.insert(m_times.end(), count, kMissingTime);
            break;
        case Kind::Unread:
            if (m_hasNotes)
                m_notes.insert(m_notes.end(), count, kNoteMissing | kNoteNotNumber);
            else
                m_unreadRows += count;
            break;
    }
}

void Column::append(const Column& other) {
    // Appending a column to itself goes through a copy, so the loops below never read buffers that
    // they are growing.
    if (&other == this) {
        const Column copy = other;
        append(copy);
        return;
    }
    if (other.m_kind == m_kind) {
        switch (m_kind) {
            case Kind::Numbers:
                m_numbers.insert(m_numbers.end(), other.m_numbers.begin(), other.m_numbers.end());
                return;
            case Kind::DateTimes:
                m_times.insert(m_times.end(), other.m_times.begin(), other.m_times.end());
                return;
            case Kind::Texts: {
                if (m_offsets.empty()) m_offsets.push_back(0);
                // Other's offsets are shifted by this column's text length, and its leading 0 is
                // skipped. Example: "ab" (offsets 0,2) plus "c","de" (offsets 0,1,3) gives base 2
                // and appends offsets 3 and 5.
                const std::uint64_t base = m_chars.size();
                m_chars += other.m_chars;
                const std::size_t n = other.size();
                m_offsets.reserve(m_offsets.size() + n);
                for (std::size_t i = 1; i <= n; ++i) m_offsets.push_back(base + other.m_offsets[i]);
                return;
            }
            case Kind::Unread:
                if (m_hasNotes && other.m_hasNotes) {
                    m_notes.insert(m_notes.end(), other.m_notes.begin(), other.m_notes.end());
                } else {
                    // What one part does not know, the whole does not know.
                    m_unreadRows = size() + other.size();
                    m_hasNotes = false;
                    m_notes = {};
                }
                return;
        }
    }
    // Mixed kinds are accepted only into a text column, and never from Unread, whose values cannot
    // be turned into text.
    if (m_kind != Kind::Texts || other.m_kind == Kind::Unread)
        throw ColumnError(std::string("cannot append ") + kindName(other.m_kind) +
                          " to a column of " + kindName(m_kind));
    const std::size_t n = other.size();
    // Missing cells become empty texts through toText, so they stay missing in the text column.
    for (std::size_t i = 0; i < n; ++i) appendText(other.toText(i));
}

Column Column::takeRows(const std::vector<std::size_t>& rows) const {
    Column c;
    c.m_name = m_name;
    c.m_kind = m_kind;
    const std::size_t n = size();
    // Every row is checked before anything is copied. Rows may repeat and may come in any order.
    for (std::size_t r : rows)
        if (r >= n) throw std::out_of_range("row out of range");
    switch (m_kind) {
        case Kind::Numbers:
            c.m_numbers.reserve(rows.size());
            for (std::size_t r : rows) c.m_numbers.push_back(m_numbers[r]);
            break;
        case Kind::DateTimes:
            c.m_times.reserve(rows.size());
            for (std::size_t r : rows) c.m_times.push_back(m_times[r]);
            break;
        case Kind::Texts: {
            std::size_t bytes = 0;
            for (std::size_t r : rows) bytes += m_offsets[r + 1] - m_offsets[r];
            c.reserve(rows.size(), bytes);
            for (std::size_t r : rows) c.appendText(text(r));
            break;
        }
        case Kind::Unread:
            // An Unread column's new count is simply the number of rows taken; its notes are
            // copied only when it keeps them.
            c.m_unreadRows = rows.size();
            c.m_hasNotes = m_hasNotes;
            if (m_hasNotes) {
                c.m_notes.reserve(rows.size());
                for (std::size_t r : rows) c.m_notes.push_back(m_notes[r]);
            }
            break;
    }
    return c;
}

namespace {

// v becomes v[rows[0]], v[rows[1]], ... in place, when few of the rows lie before their new
// place: the values of those few are set aside first, and every other value moves only
// towards the front, from a place not yet written. False (and v untouched) otherwise.
template <typename T>
bool gatherInPlace(std::vector<T>& v, const std::vector<std::size_t>& rows) {
    if (rows.size() > v.size()) return false;
    std::vector<std::pair<std::size_t, T>> early;  // (new place, value)
    for (std::size_t j = 0; j < rows.size(); ++j) {
        // Writing goes front to back, so a source at or after its target has not been overwritten
        // yet. Only sources before their target need their values saved first.
        if (rows[j] >= j) continue;
        // With 1000 rows, at most 78 values may be set aside; past that the function gives up, and
        // since nothing has been written yet, v is unchanged.
        if (early.size() >= rows.size() / 16 + 16) return false;
        early.emplace_back(j, v[rows[j]]);
    }
    auto next = early.begin();
    for (std::size_t j = 0; j < rows.size(); ++j) {
        // Early entries were recorded in increasing j, so a single iterator walks them in step
        // with j.
        if (next != early.end() && next->first == j)
            v[j] = (next++)->second;
        else
            v[j] = v[rows[j]];
    }
    // Shrinking is safe: the check at the top ensures rows.size() is at most v.size().
    v.resize(rows.size());
    return true;
}

}  // namespace

void Column::keepRows(const std::vector<std::size_t>& rows) {
    // Bounds are checked before any change, because an in-place gather cannot be undone halfway
    // through.
    const std::size_t n = size();
    for (std::size_t r : rows)
        if (r >= n) throw std::out_of_range("row out of range");
    bool done = false;
    switch (m_kind) {
        case Kind::Numbers:
            done = gatherInPlace(m_numbers, rows);
            break;
        case Kind::DateTimes:
            done = gatherInPlace(m_times, rows);
            break;
        case Kind::Unread:
            // An Unread column without notes has no values to move; only its row count changes.
            done = !m_hasNotes || gatherInPlace(m_notes, rows);
            if (done) m_unreadRows = rows.size();
            break;
        case Kind::Texts:
            // Text columns are never gathered in place; they always take the takeRows path below.
            break;
    }
    if (!done) *this = takeRows(rows);
}

void Column::makeTexts() {
    if (m_kind == Kind::Texts) return;
    Column c;
    c.m_name = m_name;
    c.m_kind = Kind::Texts;
    // append converts each cell with toText. An Unread column makes append throw ColumnError, and
    // in that case this column is left unchanged.
    c.append(*this);
    *this = std::move(c);
}

void Column::reserve(std::size_t rows, std::size_t textBytes) {
    switch (m_kind) {
        case Kind::Numbers:
            reserveLarge(m_numbers, rows);
            break;
        case Kind::DateTimes:
            reserveLarge(m_times, rows);
            break;
        case Kind::Texts:
            // The offsets need rows + 1 entries because of the leading 0.
            reserveLarge(m_offsets, rows + 1);
            reserveLarge(m_chars, textBytes);
            break;
        case Kind::Unread:
            // An Unread column without notes has no buffer to reserve.
            if (m_hasNotes) reserveLarge(m_notes, rows);
            break;
    }
}

}  // namespace table
