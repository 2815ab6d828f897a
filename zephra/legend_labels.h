#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zephra {

/// The mark that closes a legend interval for a locale name such as "fr_FR.UTF-8": '[' when its
/// language-and-territory code (the name before any '.' or '@') is exactly "fr_FR", else ')'.
char closingMark(std::string_view localeName);

/// closingMark() of the process's current locale for character classification; ')' when the
/// locale has no name.
char currentClosingMark();

/// `value` in fixed-point notation with exactly `decimals` digits after a full stop, correctly
/// rounded (a tie goes to the even digit), whatever the locale: no blanks, no thousands
/// separators, "-" for negative values, "inf" for +infinity. Throws InvalidValueError when
/// decimals < 0.
std::string formatFixed(double value, int decimals);

/// The legend text of each value bin: "[a : b" and the closing mark, a and b the consecutive
/// `edges` written with `decimal_places` decimals, then a blank and `units` when not empty.
/// One label fewer than edges. Throws InvalidValueError when decimal_places < 0.
std::vector<std::string> get_labels(const std::vector<double>& edges, int decimal_places,
                                    const std::string& units, char closing);

/// As above, closed with currentClosingMark().
std::vector<std::string> get_labels(const std::vector<double>& edges, int decimal_places = 1,
                                    const std::string& units = {});

}  // namespace zephra
