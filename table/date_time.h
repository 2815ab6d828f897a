#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "table/column.h"

namespace table {

/// Reads a text column (or texts given one by one) as date-times.
///
/// Accepted forms, blanks around the value ignored:
///   YYYY-MM-DD or YYYY/MM/DD, optionally followed by 'T' or one blank and a time;
///   DD/MM/YYYY, MM/DD/YYYY, DD-MM-YYYY, MM-DD-YYYY, DD.MM.YYYY, optionally followed by one
///   blank and a time. Day and month may have one or two digits.
///   Time: H:MM or HH:MM, optionally :SS, optionally a fraction of 1 to 9 digits after '.'
///   (kept to the microsecond, the rest cut off).
/// The date order and separators are taken from the first non-missing value; the time part
/// may differ from value to value. Whether a slash/dash form with the day or the month
/// first is meant is decided over all values (a first field above 12 means day first, a
/// second field above 12 means month first); with nothing to decide by, day first; the
/// '.' form is always day first.
///
/// Throws ParseError (with the 1-based data row in the reason) when no form fits the first
/// value, when a later value does not fit the form, when a field is out of range (month 13,
/// 31 April, 24:00, ...), or when values contradict each other on the day/month order.
/// Missing values (empty text, missing markers) stay missing.
Column parseDateTimes(const Column& texts, const std::string& source = "date-time column");

/// One date-time text in any accepted ISO form (year first), or nothing. For tests and tools.
std::optional<std::int64_t> parseIsoDateTime(std::string_view text);

/// Microseconds since the epoch for a calendar date and time; no range checks.
std::int64_t toMicros(int year, unsigned month, unsigned day, unsigned hour = 0,
                      unsigned minute = 0, unsigned second = 0, std::int64_t micros = 0);

/// "YYYY-MM-DD HH:MM:SS", with ".ffffff" when the value has a fraction; "" when missing.
std::string formatDateTime(std::int64_t micros);

}  // namespace table
