#pragma once

#include <QString>

namespace run {

/// Gives a chart text its typeset form in the chart's math-text notation: pollutant
/// names get subscripts, "ug/m3" becomes µg/m with a superscript 3, "DEG_" and
/// "MICRO_" become the degree and micro signs. Any text is accepted.
QString string_conveter_func(const QString& get_str);

}  // namespace run
