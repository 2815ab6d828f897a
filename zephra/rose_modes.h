#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "chart/artists/artist.h"
#include "zephra/options.h"
#include "zephra/rose_plan.h"
#include "zephra/rose_summary.h"

namespace zephra {

/// The drawing modes of a wind rose.
enum class RoseMode { Contour, Contourf, Box, Bar };

/// A mode and its name.
struct NamedRoseMode {
    const char* name;
    RoseMode mode;
};

/// The modes by name, in this order: "contour", "contourf", "box", "bar".
extern const std::array<NamedRoseMode, 4> ROSE_MODES;

/// A mode's own options, read before anything is drawn, and the rest for every item.
struct ModeStyle {
    RoseMode mode = RoseMode::Bar;
    std::optional<QString> edge;  ///< bar, box: the colour of every edge; none: no edge
    double opening = 0.8;         ///< bar: the share of its sector that a wedge covers
    bool edgeWidthGiven = false;  ///< bar, box: the rest sets the edge width itself
    Options rest;                 ///< handed to every item
};

/// Takes the options of `mode` out of what a plan left (rose_modes.cpp lists them). Throws
/// InvalidValueError "edgecolor must be a string color" for an edge colour not given as text.
ModeStyle takeModeStyle(RoseMode mode, Options rest);

/// The items of a drawing, in drawing order, and those the legend takes its swatches from.
struct RoseArtists {
    std::vector<std::unique_ptr<chart::Artist>> items;
    std::vector<const chart::Artist*> swatches;  ///< of `items`: one per value bin
};

/// The items of `plan` in `style`, stacked from `startRadius`. Throws, at the first item,
/// chart::OptionError for a rest no item takes and InvalidArgumentError for a contour `color`.
RoseArtists modeArtists(const RosePlan& plan, const ModeStyle& style, double startRadius);

/// The colour of the calm disc in `look`: opaque as given, or CALM_CIRCLE_COLOR translucent.
QColor calmColor(const CalmLook& look);
/// The calm disc of radius `calmCount` at the pole and, when `look` asks, its share written at
/// its centre; nothing when `calmCount` is not above 0.
std::vector<std::unique_ptr<chart::Artist>> calmArtists(double calmCount, const CalmLook& look);
/// The resultant direction of `summary` as a thin arrow from the centre (the calm disc's edge
/// when its share is written there) to near the rim; none when the summary has none.
std::unique_ptr<chart::Artist> resultantArrow(const RoseSummary& summary, const CalmLook& look,
                                              double calmCount);

}  // namespace zephra
