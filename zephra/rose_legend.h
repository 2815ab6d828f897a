#pragma once

#include <QColor>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "chart/artists/artist.h"
#include "chart/artists/legend.h"
#include "chart/artists/patches.h"
#include "chart/axes/axes.h"
#include "zephra/options.h"

namespace zephra {

/// What a legend of a rose shows: one swatch colour beside one text per entry.
struct LegendEntries {
    std::vector<QColor> swatches;
    QStringList labels;
};

/// The calms a legend may name: the limit of the last drawing (none: no calm entry) and the
/// colour of its disc.
struct CalmEntry {
    std::optional<double> limit;
    QColor color;
};

/// The colour of every item (polygon, rectangle or line) beside the interval of every value bin of
/// `bins`, then the calms when asked for; its options are taken out of `options`. Throws
/// UnsupportedItemError "Can't handle patches", then InvalidValueError for the decimal places.
LegendEntries roseLegendEntries(const std::vector<const chart::Artist*>& items,
                                const std::vector<double>& bins, const CalmEntry& calms,
                                Options& options);

/// Attaches to `area` a legend of `entries` set out as the options say (`loc`, `title`,
/// `borderaxespad`, `frameon`, `framealpha`, `fontsize`, `title_fontsize`; others are an
/// OptionError), replacing its legend. Its swatches go to `handles`, which must outlive it.
chart::Legend& attachRoseLegend(chart::Axes& area, const LegendEntries& entries, Options options,
                                std::vector<std::unique_ptr<chart::Rectangle>>& handles);

}  // namespace zephra
