#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "table/csv/dialect.h"
#include "table/csv/outcome.h"
#include "table/csv/source.h"

namespace table::csv {

/// The bytes a reading has passed, told to ReadOptions::progress as a share of the text. The
/// windows that follow the parse add to it once per chunk, from every piece's thread.
class ReadProgress {
public:
    ReadProgress(const std::function<void(double)>& report, std::size_t total)
        : m_report(report ? &report : nullptr), m_total(std::max<std::size_t>(1, total)) {}

    void add(std::size_t bytes) {
        if (!m_report || bytes == 0) return;
        const std::size_t done = m_done.fetch_add(bytes, std::memory_order_relaxed) + bytes;
        (*m_report)(std::min(1.0, static_cast<double>(done) / static_cast<double>(m_total)));
    }
    void restart() { m_done.store(0, std::memory_order_relaxed); }

private:
    const std::function<void(double)>* m_report;
    std::size_t m_total;
    std::atomic<std::size_t> m_done{0};
};

/// Bytes a window maps and checks at a time, ahead of the parse position.
constexpr std::size_t kWindowChunk = std::size_t{1} << 20;

/// Maps the pages of a text that lies in a mapped file ahead of the parse position and gives
/// back those behind it, for the windows below; does nothing for text in memory.
class PageFollower {
public:
    /// `released`: where the pages not yet given back begin, the start of a page.
    PageFollower(std::string_view text, const Source& input, const char* released)
        : m_text(text), m_input(input), m_released(released) {}

    /// Maps text[offset, to), where not mapped yet.
    void mapAhead(std::size_t offset, std::size_t to);
    /// Gives back the pages before text offset `offset`.
    void giveBack(std::size_t offset);
    /// Maps again from the start, for a second pass.
    void restart() { m_mapped = 0; }

private:
    std::string_view m_text;
    const Source& m_input;
    const char* m_released;
    std::size_t m_mapped = 0;
};

/// Tells a ReadProgress, when there is one, the bytes passed since it was last told.
class ProgressTeller {
public:
    explicit ProgressTeller(ReadProgress* progress) : m_progress(progress) {}
    void tell(std::size_t offset) {
        if (m_progress && offset > m_told) {
            m_progress->add(offset - m_told);
            m_told = offset;
        }
    }

private:
    ReadProgress* m_progress;
    std::size_t m_told = 0;
};

/// Throws the ParseError of a NUL byte, naming its line, column and field, at the first in
/// text[from, to), if there is one.
void refuseNul(std::string_view text, std::size_t from, std::size_t to, const std::string& name,
               const Dialect& dialect);

/// Follows the parse position through a whole text: checks the encoding a little ahead of it
/// and, when the text is a mapped file, maps the pages ahead and gives back the pages behind
/// it. Text that is not UTF-8 turns the dialect to Windows-1252; when UTF-8 characters came
/// before, advance() and finish() give false: the text must be read again, as Windows-1252.
/// A NUL byte is an error in either encoding (ParseError).
class TextWindow {
public:
    static constexpr Outcome kFailure = Outcome::AgainAsWindows1252;

    /// `text` lies in `input`'s text; without `check`, the window only maps and gives back.
    TextWindow(std::string_view text, const Source& input, const std::string& name,
               Dialect& dialect, bool check = true, ReadProgress* progress = nullptr)
        : m_text(text),
          m_name(name),
          m_dialect(dialect),
          m_check(check),
          m_pages(text, input, input.pageStart(text.data())),
          m_progress(progress) {}

    /// The parser has finished everything before text offset `offset`.
    bool advance(std::size_t offset) { return offset < m_next || step(offset); }
    /// Checks the rest of the text.
    bool finish();

private:
    bool step(std::size_t offset);
    // Checks text[from, to), going on past `to` to the end of a character that crosses it;
    // gives the offset where it stopped, or SIZE_MAX when the text must be read again.
    std::size_t check(std::size_t from, std::size_t to);

    std::string_view m_text;
    const std::string& m_name;
    Dialect& m_dialect;
    bool m_check;
    PageFollower m_pages;
    ProgressTeller m_progress;
    bool m_sawUtf8 = false;
    std::size_t m_checked = 0;
    std::size_t m_next = 0;
};

/// A window seen from a part of its text that begins at `base`.
template <typename Window>
struct ShiftedWindow {
    static constexpr Outcome kFailure = Window::kFailure;
    Window& window;
    std::size_t base;
    bool advance(std::size_t offset) { return window.advance(base + offset); }
    bool finish() { return window.finish(); }
};

/// Follows the parse position through one piece of a reading in pieces: checks a little ahead
/// that the piece can be read apart (no NUL byte, no byte beyond ASCII, and, after the first
/// piece, no quote, which may span lines), giving false where not, and maps and gives back
/// the pages of a mapped file as TextWindow does.
class PieceWindow {
public:
    static constexpr Outcome kFailure = Outcome::AgainInOnePiece;

    PieceWindow(std::string_view piece, const Source& input, bool noQuotes,
                ReadProgress* progress = nullptr)
        : m_piece(piece),
          m_noQuotes(noQuotes),
          // From the first whole page of the piece: the one before is the previous piece's.
          m_pages(piece, input, input.nextPageStart(piece.data())),
          m_progress(progress) {}

    bool advance(std::size_t offset) { return offset < m_next || step(offset); }
    bool finish();
    /// The second pass: pages only, the bytes are checked.
    PieceWindow releaser() const;

private:
    bool step(std::size_t offset);

    std::string_view m_piece;
    bool m_noQuotes;
    PageFollower m_pages;
    ProgressTeller m_progress;
    bool m_check = true;
    std::size_t m_checked = 0;
    std::size_t m_next = 0;
};

}  // namespace table::csv
