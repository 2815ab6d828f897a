#pragma once

#include <QString>
#include <optional>

namespace run {

/// 1 when `s` reads as a real number and holds no "."; 2 when it reads as a real number
/// and holds a "."; -1 when it does not read as a real number. Blanks around the number,
/// a sign, an exponent and the words inf, infinity and nan (any case) are accepted.
int is_int_or_float(const QString& s);

/// A y-limit text settled: `contain` is false for an empty text (no limit). `valid` is
/// false when the text is not a finite number; "1e5" is taken as the real number 100000.
struct YLimit {
    bool contain = false;
    bool valid = true;
    double value = 0.0;
};
YLimit parse_y_limit(const QString& text);

/// The elapsed-time figure of the success message: rounded to two decimal places and
/// written in the shortest form that reads back as that value, with at least one digit
/// after the point (2.0, 0.83, 12.0).
QString time_taken_text(double seconds);

}  // namespace run
