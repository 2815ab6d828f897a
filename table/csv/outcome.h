#pragma once

namespace table::csv {

/// How a reading ended when it did not fail: done, or bound to start over another way.
enum class Outcome {
    Done,
    /// Text that looked like UTF-8 proved not to be after UTF-8 characters were taken: read
    /// the text again, as Windows-1252.
    AgainAsWindows1252,
    /// Column 0 was to be read as date-times and holds a value of another form: read the
    /// text again with column 0 as written.
    AgainAsWritten,
    /// A piece of a reading in pieces cannot be read apart from the rest of the text (a
    /// quote, which may span lines; bytes beyond ASCII, whose encoding the whole text
    /// settles; more rows than its lines): read the text again in one piece.
    AgainInOnePiece,
};

}  // namespace table::csv
