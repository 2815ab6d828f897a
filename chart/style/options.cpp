/*
 * Builds the OptionError messages that OptionBag throws, out of line so the templates only call
 * them. It also compiles the chart layer's OptionBag once here, matching the extern template
 * declaration in the header.
 */
#include "chart/style/options.h"

namespace chart {

namespace detail {

void throwWrongKind(const QString& name, const char* wanted, const char* held) {
    // For example: Property 'lw' needs a number, not a text.
    throw OptionError("Property '" + name.toStdString() + "' needs " + wanted + ", not " + held);
}

void throwNotFinite(const QString& name) {
    throw OptionError("Property '" + name.toStdString() + "' needs a finite number");
}

void throwInvalidColour(const QString& name) {
    throw OptionError("Property '" + name.toStdString() + "' holds an invalid colour");
}

void throwBadColourText(const QString& name, const char* why) {
    throw OptionError("Property '" + name.toStdString() + "': " + why);
}

void throwCannotHandDown(const QString& name, const char* held, const char* to) {
    throw OptionError("Property '" + name.toStdString() + "' holds " + held + ", which " + to +
                      " cannot take");
}

}  // namespace detail

template class OptionBag<OptionValue>;

}  // namespace chart
