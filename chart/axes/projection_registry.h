#pragma once

#include "chart/axes/axes.h"
#include "chart/style/options.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace chart {

class Figure;

/// Makes a plot area of one projection in `rect` (figure fractions), taking the options it
/// knows out of `options`; whatever it leaves is an error (OptionError naming it).
using AxesFactory = std::function<std::unique_ptr<Axes>(QRectF rect, Options& options)>;

/// Registers (or replaces) the plot-area class of projection `name`. "polar" and
/// "rectilinear" are there from the start. Thread-safe.
void registerProjection(const QString& name, AxesFactory factory);
bool hasProjection(const QString& name);
QStringList projectionNames();

/// A new plot area of projection `name`. Throws OptionError "Unknown projection 'name'" for a
/// name nobody registered, and what the factory throws.
std::unique_ptr<Axes> makeAxes(const QString& name, QRectF rect, Options options = {});
/// makeAxes() added to `fig`, which owns it.
Axes& addAxes(Figure& fig, const QString& name, QRectF rect, Options options = {});

}  // namespace chart
