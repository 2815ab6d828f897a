#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "table/table.h"

namespace table {

/// What column 0 may come back as, besides numbers or texts as every other column.
enum class FirstColumn {
    /// Numbers or texts, as every other column.
    AsWritten,
    /// Date-times when each value is a missing marker or a date-time in the common form of
    /// readPlainDateTime: the values parseDateTimes would give the column, without a text
    /// per row first. For a reader of column 0 as date-times.
    DateTimes,
    /// Date-times when each value is a missing marker or "YYYY-MM-DD HH:MM:SS", which
    /// Column::toText gives back as written: the column's texts in an eighth of the memory.
    SameTexts,
};

/// What a reading keeps of a column.
enum class Keep {
    /// Its values: numbers, texts or date-times.
    Values,
    /// Only, per row, whether the value is missing and whether it reads as a number, as
    /// the Note bits of a Kind::Unread column.
    Notes,
    /// Nothing but its name and row count: a Kind::Unread column without notes.
    Nothing,
};

/// How to read: what the caller knows of the text beforehand.
struct ReadOptions {
    /// Where column 0 does not fit the choice, it is read as AsWritten.
    FirstColumn firstColumn = FirstColumn::AsWritten;
    /// Large texts are parsed in this many pieces split at line ends, on as many threads, and
    /// joined; 0 picks one per core once the text is large enough. The result is the same for
    /// any count: files with quotes or bytes beyond ASCII in their rows, and faults, fall back
    /// to one reading from the start, so messages name the same line and value.
    unsigned pieces = 0;
    /// What to keep of each column, by its position in the table read (of readAndJoin: in
    /// the joined table); columns past the end of the list keep `others`. A column that is
    /// not kept is still read field by field, so that every fault of the text is found as
    /// when all are kept; its values are only not converted.
    std::vector<Keep> keep;
    Keep others = Keep::Values;
    /// Told now and then, about once per MB of text, the share of the text read so far, from
    /// 0 to 1 (of all files, for readAndJoin). May be called from the reading's threads, from
    /// several at once: keep it cheap. A reading that starts over (in one piece, or in
    /// another encoding) counts from the start again.
    std::function<void(double share)> progress = nullptr;
};

/// Reads CSV text into a table. The dialect:
/// - UTF-8, with or without a byte-order mark; UTF-16 with its byte-order mark; any other
///   text that is not UTF-8 is Windows-1252 (which holds Latin-1). Texts and names come out
///   as UTF-8. A NUL byte (or character) is an error in every encoding: not a text file.
/// - Fields separated by ',', or, when the header holds no comma outside quotes, by ';' or
///   a tab, whichever it holds more of. With ';' a decimal comma is read in numbers ("12,5"
///   is 12.5, also kept as "12.5" in a column of texts). Records end with LF or CRLF, or
///   with CR alone where the first line does; the last record may lack its line end.
/// - RFC 4180 quoting: a field in double quotes may hold separators, line breaks and doubled
///   quotes; after the closing quote only blanks may follow before the separator.
///   A quote inside an unquoted field is an ordinary character.
/// - Unquoted fields lose blanks (spaces, and tabs unless they separate) at both ends;
///   quoted fields keep them.
/// - The first non-blank record is the header; blank lines are skipped everywhere.
///   Repeated header names get ".1", ".2", ... so that names are distinct.
/// - A record with more fields than the header is an error; fewer fields are padded with
///   missing values, but for a last line that ends without a line end: a row cut short (by
///   a writer still at work), which is left out (FileRead tells).
/// - Missing values: isMissingMarker (number.h).
/// - Each column is numbers when every non-missing value in the whole text reads as a
///   number (readNumber, or with a decimal comma), else texts, kept as written.
/// Throws ParseError naming `source`, the line, the column and the value where they are
/// known, on any fault: no text at all (also only a byte-order mark or blank lines), NUL
/// bytes, UTF-16 that is cut or holds a lone surrogate, too many fields, an unterminated
/// quote, text after a closing quote.
Table parseCsv(std::string_view text, const std::string& source = "CSV text",
               const ReadOptions& options = {});

/// Reads a whole file as CSV (parseCsv). Throws ParseError when it cannot be opened or read.
/// The file is mapped and given back behind the parse position, so the peak memory is about
/// that of the resulting columns plus a few MB.
Table readCsv(const std::string& path, const ReadOptions& options = {});

/// The column names of a file as readCsv gives them, from its header alone (its encoding
/// judged by the header's bytes). Throws ParseError as readCsv does when the file cannot be
/// opened, holds no header or its header is malformed.
std::vector<std::string> readHeader(const std::string& path);

/// What the reading of one file of readAndJoin gave besides its rows.
struct FileRead {
    std::size_t rows = 0;  ///< rows the file gave
    /// The line, from 1, of a last line cut short (fewer fields than the header, and no line
    /// end), left out of the rows; 0 when there is none.
    std::size_t cutLine = 0;
};

/// Reads every file in list order (readCsv) and joins them (join). Any failure throws a
/// table::Error and no table is returned: ParseError for a file, ColumnError for files whose
/// columns cannot be joined, OutOfMemoryError when the files are too large to read. An
/// empty list is an error too (ParseError). With several files,
/// column 0 comes back as date-times only when it does so from every file under one name.
/// `files`, when given, receives what each file gave.
Table readAndJoin(const std::vector<std::string>& paths, const ReadOptions& options = {},
                  std::vector<FileRead>* files = nullptr);

/// The line of the file at `path` on which data row `row` (from 0, as readCsv numbers the
/// rows) begins, counted from 1; 0 when the file has fewer rows. Reads the file up to that
/// row. Throws ParseError when it cannot be read.
std::size_t lineOfRow(const std::string& path, std::size_t row);

}  // namespace table
