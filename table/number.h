#pragma once

#include <optional>
#include <string_view>

namespace table {

/// Reads a whole text as one finite number, or gives nothing.
/// Accepted: blanks (space, tab) around the value, an optional leading '+' or '-', digits
/// with an optional decimal point (".5" and "5." too) and an optional exponent ("1e5",
/// "2.5E-3"). Not accepted: inf, nan, hexadecimal, digit grouping, a decimal comma, values
/// outside the range of double. Locale-independent.
std::optional<double> readNumber(std::string_view text);

/// The common short form of a number, read without a general parser: an optional '-', at
/// most 15 digits with at most one decimal point among or around them ("-12.5", "7", ".5",
/// "5."). Gives exactly what std::from_chars gives for such a text; false for any other text
/// (exponents, '+', blanks, longer digit strings), which the general parser must read.
bool readPlainDecimal(std::string_view text, double& value);

/// True for the texts that mark a missing value in a file, compared exactly after trimming
/// blanks: "" "-" "NA" "N/A" "n/a" "#N/A" "#NA" "NaN" "nan" "NAN" "-NaN" "-nan" "null"
/// "NULL" "Null" "None" "<NA>".
bool isMissingMarker(std::string_view text);

}  // namespace table
