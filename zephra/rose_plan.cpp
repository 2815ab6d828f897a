#include "zephra/rose_plan.h"

#include <utility>

#include "chart/errors.h"
#include "chart/style/color.h"
#include "chart/style/color_maps.h"
#include "zephra/plot_prep.h"
#include "zephra/statistical_input.h"

// A plan takes its options in the order of planRose(), so that the first one refused is the
// one reported; the README's table says what each means.

namespace zephra {

namespace {

// The samples a plan counts: the caller's, or those that a step put in their place.
class Samples {
public:
    Samples(const std::vector<double>& direction, const std::vector<double>& var)
        : m_direction(&direction), m_var(&var) {}
    Samples(const Samples&) = delete;
    Samples& operator=(const Samples&) = delete;

    void replace(std::vector<double> direction, std::vector<double> var) {
        m_ownDirection = std::move(direction);
        m_ownVar = std::move(var);
        m_direction = &m_ownDirection;
        m_var = &m_ownVar;
    }
    const std::vector<double>& direction() const { return *m_direction; }
    const std::vector<double>& var() const { return *m_var; }

private:
    const std::vector<double>* m_direction;
    const std::vector<double>* m_var;
    std::vector<double> m_ownDirection, m_ownVar;
};

// The switches of the calms and of the marks drawn over the rose.
struct Marks {
    bool calmInTotal = false;
    bool resultant = false;
    CalmLook calmLook;
};

Marks takeMarks(Options& o) {
    Marks m;
    m.calmInTotal = o.take<bool>({opt::calm_in_total}).value_or(false);
    m.resultant = o.take<bool>({opt::resultant}).value_or(false);
    m.calmLook.color = o.take<QColor>({opt::calm_color});
    m.calmLook.label = o.take<bool>({opt::calm_label}).value_or(false);
    return m;
}

// One colour per value bin from `colors` (one text or colour for all, or a list) or `cmap`.
std::vector<QColor> binColors(Options& o, std::size_t nbins) {
    // Given colours win: the colour map is then not read at all, whatever it names.
    if (o.has({opt::colors})) discard(o, {opt::cmap});
    std::optional<ColorMap> cmap;
    if (o.holds<QString>({opt::cmap})) {
        const QString name = *o.take<QString>({opt::cmap});
        cmap = ColorMap::byName(name);
        if (!cmap) throw chart::OptionError(chart::unknownColorMapMessage(name));
    } else {
        cmap = o.take<ColorMap>({opt::cmap});
    }
    if (o.holds<QStringList>({opt::colors})) {
        const QStringList list = *o.take<QStringList>({opt::colors});
        checkColorsLength(static_cast<std::size_t>(list.size()), nbins);
        std::vector<QColor> colors;
        for (const QString& c : list) colors.push_back(chart::parseColor(c));
        return colors;
    }
    if (auto one = o.take<QColor>({opt::colors})) return std::vector<QColor>(nbins, *one);
    return colorsFromMap(cmap.value_or(ColorMap::jet()), static_cast<int>(nbins));
}

// Wedges and calms as percentages of one total: the samples counted and the calms.
void shareOneTotal(RosePlan& plan, double calms) {
    double total = calms;
    for (const auto& row : plan.histogram.table)
        for (double c : row) total += c;
    for (auto& row : plan.histogram.table)
        for (double& c : row) c = total > 0 ? c * 100 / total : 0.0;
    plan.calm_count = total > 0 ? calms * 100 / total : 0.0;
}

// The sector table, the calms taken out first when there is a limit. The value edges were
// fixed before, from every sample.
void countSamples(RosePlan& plan, Samples& samples, std::optional<double> limit, bool normed,
                  bool calmInTotal) {
    double calms = 0.0;
    if (limit) {
        const std::size_t all = samples.var().size();
        CalmSplit kept = removeCalms(samples.direction(), samples.var(), *limit, normed);
        plan.calm_count = kept.calm_count;
        samples.replace(std::move(kept.direction), std::move(kept.var));
        calms = static_cast<double>(all - samples.var().size());
    }
    const bool oneTotal = calmInTotal && normed && limit;
    plan.histogram =
        countSectors(plan.binning, samples.direction(), samples.var(), normed && !oneTotal);
    if (oneTotal) shareOneTotal(plan, calms);
    if (!limit) return;
    RoseSummary& s = plan.summary;
    s.calmLimit = *limit;
    s.calmShare = normed ? *plan.calm_count
                         : (s.samples > 0 ? calms * 100 / static_cast<double>(s.samples) : 0.0);
}

}  // namespace

RosePlan planRose(const std::vector<double>& direction, const std::vector<double>& var,
                  Options options) {
    Samples samples(direction, var);
    if (std::optional<SectorSamples> generated = takeStatisticalInput(direction, var, options))
        samples.replace(std::move(generated->direction), std::move(generated->var));
    discard(options, {opt::zorder});
    const Marks marks = takeMarks(options);

    RosePlan plan;
    plan.binning = takeSectorBinning(options, samples.var());
    plan.colors = binColors(options, plan.nbins());
    plan.angles = sectorAngles(plan.nsector());
    const bool normed = options.take<bool>({opt::normed}).value_or(false);
    plan.binning.blowto = options.take<bool>({opt::blowto}).value_or(false);
    plan.calmLook = marks.calmLook;
    plan.calmLook.percent = normed;

    plan.summary = summarise(samples.var());
    plan.summary.blowto = plan.binning.blowto;
    if (marks.resultant)
        plan.summary.resultant = resultantDirection(samples.direction(), samples.var());
    const std::optional<double> limit = options.take<double>({opt::calm_limit});
    countSamples(plan, samples, limit, normed, marks.calmInTotal);
    plan.rest = std::move(options);
    return plan;
}

}  // namespace zephra
