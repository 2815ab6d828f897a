#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/table.h"

namespace table {

/// Reads CSV text into a table. The dialect:
/// - UTF-8, with or without a byte-order mark; a NUL byte or invalid UTF-8 is an error.
/// - Fields separated by ',', records by LF or CRLF; the last record may lack its line end.
/// - RFC 4180 quoting: a field in double quotes may hold commas, line breaks and doubled
///   quotes; after the closing quote only blanks may follow before the separator.
///   A quote inside an unquoted field is an ordinary character.
/// - Unquoted fields lose blanks (spaces, tabs) at both ends; quoted fields keep them.
/// - The first non-blank record is the header; blank lines are skipped everywhere.
///   Repeated header names get ".1", ".2", ... so that names are distinct.
/// - A record with more fields than the header is an error; fewer fields are padded with
///   missing values.
/// - Missing values: isMissingMarker (number.h).
/// - Each column is numbers when every non-missing value in the whole text reads as a
///   number (readNumber), else texts, kept as written.
/// Throws ParseError naming `source` and the line on any fault: no text at all (also only
/// a byte-order mark or blank lines), NUL bytes, invalid UTF-8, too many fields, an
/// unterminated quote, text after a closing quote.
Table parseCsv(std::string_view text, const std::string& source = "CSV text");

/// Reads a whole file as CSV (parseCsv). Throws ParseError when it cannot be opened or read.
/// The file is mapped and given back behind the parse position, so the peak memory is about
/// that of the resulting columns plus a few MB.
Table readCsv(const std::string& path);

/// Reads every file in list order (readCsv) and joins them (join). Any failure throws
/// ParseError and no table is returned. An empty list is an error too.
Table readAndJoin(const std::vector<std::string>& paths);

}  // namespace table
