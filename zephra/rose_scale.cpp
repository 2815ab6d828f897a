/*
 * Reads the ring options of a rose into RingSettings and turns them, with one drawing's sector
 * table, into the reach of the stacks, the ring step and the labelled grid. takeRingSettings and
 * takeLabelAngle fill the settings from the options; labelAngle, workedOutRmax, ringStep and
 * ringGrid then read them for each drawing. At fifths the reach is the largest sector total and
 * the rings divide the outer radius from the pole. Stepped rings round the reach up to a whole
 * step and start at the calm disc's edge.
 */
#include "zephra/rose_scale.h"

#include <cmath>
#include <string>

#include "zephra/errors.h"

namespace zephra {

namespace {

constexpr double kPreferredLabelAngleDeg = 67.5;
constexpr const char* kFifths = "fifths";
constexpr const char* kRound = "round";
constexpr const char* kEmptiest = "emptiest";

}  // namespace

void takeRingSettings(Options& options, RingSettings& rings) {
    // Text is tried first, because the same option may also hold a number step.
    if (options.holds<QString>({opt::ring_steps})) {
        const QString steps = *options.take<QString>({opt::ring_steps});
        if (steps == QLatin1String(kFifths))
            rings.steps = RingSettings::Steps::Fifths;
        else if (steps == QLatin1String(kRound))
            rings.steps = RingSettings::Steps::Round;
        else
            throw InvalidValueError(msg::kRingSteps);
    } else if (auto every = options.take<double>({opt::ring_steps})) {
        // The negated comparison also refuses NaN; infinity is refused separately.
        if (!(*every > 0) || !std::isfinite(*every)) throw InvalidValueError(msg::kRingSteps);
        rings.steps = RingSettings::Steps::Every;
        rings.every = *every;
    }
    if (auto units = options.take<QString>({opt::ring_units})) rings.units = *units;
    if (auto halo = options.take<QColor>({opt::ring_halo})) rings.halo = *halo;
}

void takeLabelAngle(Options& options, const char* name, RingSettings& rings) {
    if (options.holds<QString>({name})) {
        // Any text but "emptiest" is refused, even when a number was set before.
        if (*options.take<QString>({name}) != QLatin1String(kEmptiest))
            throw InvalidValueError(msg::kRadiiAngle);
        rings.emptiest = true;
    } else if (auto angle = options.take<double>({name})) {
        // A number given after "emptiest" fixes the ray again.
        rings.labelAngleDeg = *angle;
        rings.emptiest = false;
    }
}

double labelAngle(const RingSettings& rings, const std::vector<std::vector<double>>& table) {
    // The preferred angle is handed to emptiestBearing.
    return rings.emptiest ? emptiestBearing(table, kPreferredLabelAngleDeg) : rings.labelAngleDeg;
}

// With Every at 2 and a largest total of 7, the stacks reach 8.
double workedOutRmax(const RingSettings& rings, const std::vector<std::vector<double>>& table) {
    const double largest = largestSectorTotal(table);
    switch (rings.steps) {
        case RingSettings::Steps::Fifths:
            return largest;
        case RingSettings::Steps::Round:
            return roundUpToStep(largest, roundRingStep(largest));
        case RingSettings::Steps::Every:
            return roundUpToStep(largest, rings.every);
    }
    // Reached only for a value outside the three enumerators.
    return largest;
}

double ringStep(const RingSettings& rings, double rmax) {
    switch (rings.steps) {
        case RingSettings::Steps::Fifths:
            // 0 stands for no fixed step, since fifths derive from the outer radius alone.
            return 0.0;
        case RingSettings::Steps::Round:
            return roundRingStep(rmax);
        case RingSettings::Steps::Every:
            return rings.every;
    }
    return 0.0;
}

RadialGrid ringGrid(const RingSettings& rings, double outer, double calms, double rmax) {
    // The stepped grid spans outer - calms from the calm edge, so a ring reads as stack height,
    // not as distance from the pole.
    RadialGrid grid = rings.steps == RingSettings::Steps::Fifths
                          ? radialGrid(outer)
                          : steppedRadialGrid(calms, outer - calms, ringStep(rings, rmax));
    if (!rings.units.isEmpty())
        for (std::string& label : grid.labels) label += " " + rings.units.toStdString();
    return grid;
}

}  // namespace zephra
