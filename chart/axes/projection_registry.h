#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "chart/axes/axes.h"
#include "chart/style/options.h"

namespace chart {

/// Makes a plot area of one projection in `rect` (figure fractions), taking the options it
/// knows out of `options`; whatever it leaves is an error (OptionError naming it).
using AxesFactory = std::function<std::unique_ptr<Axes>(QRectF rect, Options& options)>;

/// Registers the plot-area class of projection `name`. "polar" and "rectilinear" are there
/// from the start. Throws OptionError "Projection 'name' is already registered" for a taken
/// name (the first registration stays). Thread-safe.
void registerProjection(const QString& name, AxesFactory factory);
bool hasProjection(const QString& name);
QStringList projectionNames();

/// A new plot area of projection `name`. Throws OptionError "Unknown projection 'name'" for a
/// name nobody registered, and what the factory throws.
std::unique_ptr<Axes> makeAxes(const QString& name, QRectF rect, Options options = {});

namespace detail {
[[noreturn]] void throwWrongProjectionClass(const QString& name);
}

/// makeAxes() handing back the area as the class `T` it is asked for (a base of the registered
/// class will do). Throws OptionError "Projection 'name' makes another kind of plot area" when
/// the registered class is not a `T`, and what makeAxes() throws.
template <class T>
std::unique_ptr<T> makeAxes(const QString& name, QRectF rect, Options options = {}) {
    std::unique_ptr<Axes> made = makeAxes(name, rect, std::move(options));
    T* typed = dynamic_cast<T*>(made.get());
    if (!typed) detail::throwWrongProjectionClass(name);
    made.release();
    return std::unique_ptr<T>(typed);
}

}  // namespace chart
