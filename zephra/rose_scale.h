#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

#include "zephra/options.h"
#include "zephra/rose_geometry.h"

namespace zephra {

/// How the rings of a rose are set out and where their labels stand.
struct RingSettings {
    enum class Steps { Fifths, Round, Every } steps = Steps::Fifths;
    double every = 0.0;           ///< the step of Every
    QString units;                ///< written after every label, after a blank
    std::optional<QColor> halo;   ///< around the labels, so that they read over the wedges
    double labelAngleDeg = 67.5;  ///< the ray of the labels, plot degrees (0 east, anticlockwise)
    bool emptiest = false;        ///< the ray follows the emptiest gap of every drawing
};

/// Takes `ring_steps` ("fifths", "round" or a step), `ring_units` and `ring_halo` out of
/// `options` into `rings`. Throws InvalidValueError for another text or a step not above 0.
void takeRingSettings(Options& options, RingSettings& rings);

/// Takes the label ray `name` (degrees, or "emptiest") out of `options` into `rings`. Throws
/// InvalidValueError for another text.
void takeLabelAngle(Options& options, const char* name, RingSettings& rings);

/// The ray of the ring labels for a drawing of `table`, plot degrees.
double labelAngle(const RingSettings& rings, const std::vector<std::vector<double>>& table);

/// The reach of the stacks of `table` beyond the calm disc when no rmax is fixed: the largest
/// sector total, rounded up to a whole ring step when the rings are stepped.
double workedOutRmax(const RingSettings& rings, const std::vector<std::vector<double>>& table);

/// The step between rings for stacks that reach `rmax`; 0 for rings at fifths.
double ringStep(const RingSettings& rings, double rmax);

/// The labelled rings for the outer radius `outer`: at fifths from the pole, or every step from
/// the calm disc's edge `calms` (so that they measure the stacks), the units after each label.
RadialGrid ringGrid(const RingSettings& rings, double outer, double calms, double rmax);

}  // namespace zephra
