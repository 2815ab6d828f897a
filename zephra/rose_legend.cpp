#include "zephra/rose_legend.h"

#include <algorithm>
#include <string>
#include <utility>

#include "chart/artists/line.h"
#include "chart/errors.h"
#include "chart/style/styles.h"
#include "zephra/errors.h"
#include "zephra/legend_labels.h"
#include "zephra/rose_summary.h"

// The options of the entries: `labels` and `handles` (ignored), `decimal_places` (of the
// interval bounds, default 1), `units` (after every interval) and `calm_entry` (true, or the
// units of the calm limit as a text: the entry "calm ≤ 0.5 m/s" in the calm disc's colour).

namespace zephra {

namespace {

constexpr double kHandleSide = 0.2;

// The legend settings among the options; anything else is an OptionError naming it.
chart::LegendSpec legendSpecFrom(Options& o) {
    chart::LegendSpec legendSpec;
    legendSpec.loc = chart::parseLegendLoc(o.take<QString>({opt::loc}).value_or("lower left"));
    if (auto t = o.take<QString>({opt::title})) legendSpec.title = *t;
    if (auto pad = o.take<double>({opt::borderaxespad})) legendSpec.borderPad = *pad;
    if (auto frame = o.take<bool>({opt::frameon})) legendSpec.frame = *frame;
    if (auto alpha = o.take<double>({opt::framealpha})) {
        if (!(*alpha >= 0.0 && *alpha <= 1.0))
            throw chart::OptionError("framealpha must be a number from 0 to 1");
        legendSpec.frameAlpha = *alpha;
    }
    if (auto pt = o.take<double>({opt::fontsize})) legendSpec.fontSizePt = *pt;
    // The title keeps the legend's own size when the entries are made smaller afterwards.
    legendSpec.titleFontSizePt =
        o.take<double>({opt::title_fontsize}).value_or(chart::Theme::current().legendSizePt);
    o.expectEmpty("a legend");
    return legendSpec;
}

std::vector<QColor> swatchesOf(const std::vector<const chart::Artist*>& items) {
    std::vector<QColor> swatches;
    for (const chart::Artist* item : items) {
        if (dynamic_cast<const chart::Polygon*>(item) || dynamic_cast<const chart::Line2D*>(item))
            swatches.push_back(item->color());
        else
            throw UnsupportedItemError(msg::kCannotHandlePatches);
    }
    return swatches;
}

}  // namespace

LegendEntries roseLegendEntries(const std::vector<const chart::Artist*>& items,
                                const std::vector<double>& bins, const CalmEntry& calms,
                                Options& options) {
    discard(options, {opt::labels, opt::handles});
    // The swatches first: an item of another kind is reported before a bad decimal_places.
    LegendEntries entries;
    entries.swatches = swatchesOf(items);
    std::optional<int> decimals;
    if (options.has({opt::decimal_places})) {
        if (!options.holds<int>({opt::decimal_places}))
            throw InvalidValueError(msg::kDecimalPlaces);
        decimals = options.take<int>({opt::decimal_places});
    }
    const QString units = options.take<QString>({opt::units}).value_or(QString());
    bool calmEntry = false;
    QString calmUnits = units;
    if (options.holds<QString>({opt::calm_entry})) {
        calmEntry = true;
        calmUnits = *options.take<QString>({opt::calm_entry});
    } else {
        calmEntry = options.take<bool>({opt::calm_entry}).value_or(false);
    }

    for (const std::string& l : get_labels(bins, decimals.value_or(1), units.toStdString()))
        entries.labels << QString::fromStdString(l);
    if (calmEntry && calms.limit) {
        entries.swatches.push_back(calms.color);
        entries.labels << QStringLiteral("calm \u2264 ") + formatShort(*calms.limit) +
                              (calmUnits.isEmpty() ? QString() : QLatin1Char(' ') + calmUnits);
    }
    return entries;
}

chart::Legend& attachRoseLegend(chart::Axes& area, const LegendEntries& entries, Options options,
                                std::vector<std::unique_ptr<chart::Rectangle>>& handlesOut) {
    const chart::LegendSpec legendSpec = legendSpecFrom(options);
    const QStringList& labels = entries.labels;
    std::vector<std::unique_ptr<chart::Rectangle>> handles;
    for (const QColor& c : entries.swatches) {
        chart::PatchStyle style;
        style.face = c;
        style.edge = QColor(Qt::black);
        handles.push_back(
            std::make_unique<chart::Rectangle>(0.0, 0.0, kHandleSide, kHandleSide, style));
    }
    // The legend pairs the i-th swatch with the i-th label; the longer list keeps its extra
    // entries with no swatch or no text.
    std::vector<chart::Legend::Entry> legendEntries;
    const std::size_t n = std::max(handles.size(), static_cast<std::size_t>(labels.size()));
    for (std::size_t i = 0; i < n; ++i)
        legendEntries.push_back({i < handles.size() ? handles[i].get() : nullptr,
                                 i < static_cast<std::size_t>(labels.size())
                                     ? labels[static_cast<int>(i)]
                                     : QString()});
    chart::Legend& made = area.legend(std::move(legendEntries), legendSpec);
    handlesOut = std::move(handles);  // the legend replaced holds the old ones no longer
    return made;
}

}  // namespace zephra
