#include "chart/ticks/tick_layout.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace chart {

bool labelsOverlap(const std::vector<double>& centers, const std::vector<double>& widths,
                   double gap) {
    const std::size_t n = std::min(centers.size(), widths.size());
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return centers[a] < centers[b]; });
    for (std::size_t k = 1; k < n; ++k) {
        const std::size_t a = order[k - 1], b = order[k];
        if (widths[a] <= 0.0 || widths[b] <= 0.0)  // an empty label cannot collide
            continue;
        if (centers[b] - centers[a] < (widths[a] + widths[b]) / 2 + gap) return true;
    }
    return false;
}

TickSet layoutTicks(const Locator& locator, const Formatter& formatter, Interval view,
                    double axisLengthIn, const std::function<double(const QString&)>& labelWidthIn,
                    double gapIn, double minSpacingIn) {
    const double span = view.hi - view.lo;
    double spacing = minSpacingIn > 0.0 ? minSpacingIn : kDefaultTickSpacingIn;
    TickSet s;
    // Each round widens the spacing by at least a quarter, so the loop ends long before 60
    // rounds; from one interval on the axis nothing changes any more.
    for (int round = 0; round < 60; ++round) {
        s.major = locator.ticks(view, axisLengthIn, spacing);
        s.labels = formatter.labels(s.major);
        if (s.major.size() < 2 || !(std::abs(span) > 0.0) || !std::isfinite(span)) break;
        std::vector<double> centers, widths;
        double widest = 0.0;
        for (std::size_t i = 0; i < s.major.size(); ++i) {
            centers.push_back((s.major[i] - view.lo) / span * axisLengthIn);
            widths.push_back(labelWidthIn(s.labels[i]));
            widest = std::max(widest, widths.back());
        }
        if (!labelsOverlap(centers, widths, gapIn)) break;
        if (spacing >= axisLengthIn) {
            // Even two ticks collide on this short axis: keep the first.
            s.major.resize(1);
            s.labels.resize(1);
            break;
        }
        spacing = std::max(spacing * 1.25, widest + gapIn);
    }
    s.minor = locator.minorTicks(view, axisLengthIn, spacing);
    s.offsetText = formatter.offsetText(s.major);
    return s;
}

QString wrapLabel(const QString& text, double maxWidthIn,
                  const std::function<double(const QString&)>& labelWidthIn) {
    // Words are split at blanks outside math, so no markup is cut in two.
    QStringList words;
    QString word;
    bool math = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('$')) math = !math;
        if (c == QLatin1Char(' ') && !math) {
            if (!word.isEmpty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty()) words.push_back(word);
    if (words.size() < 2) return text;
    QStringList lines{words.front()};
    for (int i = 1; i < words.size(); ++i) {
        const QString joined = lines.back() + QLatin1Char(' ') + words[i];
        if (labelWidthIn(joined) <= maxWidthIn)
            lines.back() = joined;
        else
            lines.push_back(words[i]);
    }
    return lines.join(QLatin1Char('\n'));
}

TickSet layoutCategoryTicks(const Locator& locator, const Formatter& formatter, Interval view,
                            double axisLengthIn,
                            const std::function<double(const QString&)>& labelWidthIn,
                            double gapIn) {
    TickSet s;
    const std::vector<double> all = locator.ticks(view, axisLengthIn);
    const std::vector<QString> names = formatter.labels(all);
    const double span = view.hi - view.lo;
    s.major = all;
    s.labels = names;
    if (all.size() < 2 || !(std::abs(span) > 0.0) || !std::isfinite(span)) return s;
    std::vector<double> centers;
    for (double t : all) centers.push_back((t - view.lo) / span * axisLengthIn);
    // Neighbouring categories are one unit apart; k steps give a slot k times as wide.
    const double unitIn = std::abs(axisLengthIn / span);
    // Any label is at least as wide as a narrow glyph, so no k below the one that makes room
    // for that can fit: start there, and step k by a sixteenth of itself, so that a million
    // categories take a few dozen rounds of a few hundred labels instead of every k in turn.
    std::size_t kStart = 1;
    const double narrowIn = labelWidthIn(QStringLiteral("i"));
    if (narrowIn > 0.0 && unitIn > 0.0) {
        const double bound = std::floor((narrowIn + gapIn) / unitIn);
        if (bound > 1.0) kStart = static_cast<std::size_t>(std::min(bound, double(all.size())));
    }
    for (std::size_t k = kStart;; k = std::min(all.size(), k + std::max<std::size_t>(1, k / 16))) {
        const double slotIn = k * unitIn;
        std::vector<double> kept, keptCenters, widths;
        std::vector<QString> texts;
        for (std::size_t i = 0; i < all.size(); i += k) {
            kept.push_back(all[i]);
            keptCenters.push_back(centers[i]);
            texts.push_back(names[i]);
            widths.push_back(labelWidthIn(names[i]));
        }
        bool overlap = labelsOverlap(keptCenters, widths, gapIn);
        if (overlap) {
            // Wrap only the labels wider than their slot: once none is, none can collide.
            for (std::size_t j = 0; j < texts.size(); ++j) {
                if (widths[j] + gapIn <= slotIn) continue;
                texts[j] = wrapLabel(texts[j], slotIn - gapIn, labelWidthIn);
                widths[j] = labelWidthIn(texts[j]);
            }
            overlap = labelsOverlap(keptCenters, widths, gapIn);
        }
        // The first k that fits wins; with one label left nothing can collide.
        if (!overlap || kept.size() == 1) {
            s.major = std::move(kept);
            s.labels = std::move(texts);
            break;
        }
    }
    return s;
}

}  // namespace chart
