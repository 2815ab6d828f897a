#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "table/column.h"

namespace table {

/// Reads a text column (or texts given one by one) as date-times.
///
/// Accepted date forms, blanks around the value ignored:
///   YYYY-MM-DD, YYYY/MM/DD;
///   DD/MM/YYYY, MM/DD/YYYY, DD-MM-YYYY, MM-DD-YYYY, DD.MM.YYYY (day and month with one or
///   two digits);
///   English month names, full or three letters, any case: 05-Mar-2024, 5 Mar 2024,
///   5/March/2024, Mar 5, 2024, March 5 2024;
///   compact YYYYMMDD, followed by HHMM or HHMMSS directly, after 'T' or after one blank;
///   a year alone, 1000 to 9999 (1 January of that year).
/// After the date, 'T' or one blank and a time: H:MM or HH:MM, optionally :SS, optionally
/// a fraction after '.' (kept to the microsecond); then optionally AM or PM (any case,
/// hours 1 to 12), and optionally a zone: Z, +HH:MM, +HHMM or +HH (or '-'). Values with a
/// zone are converted to UTC; values without one are kept as written (wall time).
///
/// The form is taken from the first non-missing value and every value must fit it: the
/// same layout and separators, AM/PM exactly when the first value has it, a zone exactly
/// when the first value has one (the offsets may differ); the time may be absent or lack
/// seconds from value to value. Whether a slash or dash form has the day or the month first
/// is decided over all values (a first field above 12 means day first, a second field above
/// 12 month first); when no value decides, the slash form is read month first and the dash
/// form day first, and `note`, if given, receives one line saying so with an example. The
/// '.' form is always day first.
///
/// Throws ParseError (with the 1-based data row and the value in the reason) when no form
/// fits the first value, when a later value does not fit the form, when a field is out of
/// range (month 13, 31 April, 24:00, 13 PM, ...), or when values contradict each other on
/// the day/month order. Missing values (empty text, missing markers) stay missing.
Column parseDateTimes(const Column& texts, const std::string& source = "date-time column",
                      std::string* note = nullptr);

/// The common form "YYYY-MM-DD HH:MM:SS" (or with 'T' between date and time) exactly, with
/// valid fields, as `micros`; false for any other text. A column whose values all pass (or
/// are missing) reads the same through parseDateTimes.
bool readPlainDateTime(std::string_view text, std::int64_t& micros);

/// One date-time text in any accepted ISO form (year first), or nothing. For tests and tools.
std::optional<std::int64_t> parseIsoDateTime(std::string_view text);

/// Microseconds since the epoch for a calendar date and time; no range checks.
std::int64_t toMicros(int year, unsigned month, unsigned day, unsigned hour = 0,
                      unsigned minute = 0, unsigned second = 0, std::int64_t micros = 0);

/// "YYYY-MM-DD HH:MM:SS", with ".ffffff" when the value has a fraction; "" when missing.
std::string formatDateTime(std::int64_t micros);

/// The calendar fields of a date-time.
struct CalendarTime {
    int year = 1970;
    unsigned month = 1;    ///< 1 to 12
    unsigned day = 1;      ///< 1 to 31
    unsigned hour = 0;     ///< 0 to 23
    unsigned minute = 0;   ///< 0 to 59
    unsigned second = 0;   ///< 0 to 59
    unsigned weekday = 0;  ///< 0 Monday to 6 Sunday
};

/// The calendar fields of `micros` (microseconds since the epoch, not missing).
CalendarTime calendarTime(std::int64_t micros);

}  // namespace table
