#include "chart/ticks/tick_layout.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "chart/text/text_layout.h"
#include "chart/ticks/category_ticks.h"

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

QString wrapToWidth(const QString& text, double maxWidthIn, double sizePt, FontWeight weight,
                    const QString& family) {
    // Text sizes in points are the same at every resolution; any one measures in inches.
    constexpr double kDpi = 72.0;
    const auto widthIn = [&](const QString& t) {
        return TextLayout(t, sizePt, weight, family, kDpi).width() / kDpi;
    };
    return widthIn(text) <= maxWidthIn ? text : wrapLabel(text, maxWidthIn, widthIn);
}

TickSet layoutCategoryTicks(const Locator& locator, const Formatter& formatter, Interval view,
                            double axisLengthIn,
                            const std::function<double(const QString&)>& labelWidthIn, double gapIn,
                            const CategoryFit& fit) {
    TickSet s;
    const double span = view.hi - view.lo;
    // The visible categories by count and position: with a category locator and its names,
    // tick j is category first + j and its name is made only when a try looks at it, so that
    // a million categories cost no million positions or texts. Any other pair is asked for
    // all its ticks and labels at once.
    const std::optional<std::size_t> categories = locator.categoryCount();
    const CategoryNames* names = formatter.categoryNames();
    const bool byIndex = categories && names != nullptr && *categories == names->size();
    std::vector<double> all;
    std::vector<QString> allNames;
    std::size_t n = 0;
    double first = 0.0;
    if (byIndex) {
        // As the locator: positions 0..count-1 inside the view.
        const double lo = std::min(view.lo, view.hi), hi = std::max(view.lo, view.hi);
        const std::size_t count = *categories;
        if (!std::isnan(lo) && !std::isnan(hi) && count > 0) {
            const double a = std::max(0.0, std::ceil(lo));
            const double b = std::min(std::floor(hi), static_cast<double>(count - 1));
            if (a <= b) {
                first = a;
                n = static_cast<std::size_t>(b - a) + 1;
            }
        }
    } else {
        all = locator.ticks(view, axisLengthIn);
        allNames = formatter.labels(all);
        n = all.size();
    }
    auto posOf = [&](std::size_t j) { return byIndex ? first + static_cast<double>(j) : all[j]; };
    auto nameOf = [&](std::size_t j) {
        return byIndex ? names->at(static_cast<std::size_t>(first) + j) : allNames[j];
    };
    auto centerOf = [&](std::size_t j) { return (posOf(j) - view.lo) / span * axisLengthIn; };
    if (n < 2 || !(std::abs(span) > 0.0) || !std::isfinite(span)) {
        for (std::size_t j = 0; j < n; ++j) {
            s.major.push_back(posOf(j));
            s.labels.push_back(nameOf(j));
        }
        return s;
    }
    // Neighbouring categories are one unit apart; k steps give a slot k times as wide.
    const double unitIn = std::abs(axisLengthIn / span);
    // Wrapping measures the same words and lines again at every size tried: measure each once.
    QHash<QString, double> measured;
    auto widthOf = [&](const QString& text) {
        const auto it = measured.constFind(text);
        if (it != measured.constEnd()) return *it;
        return *measured.insert(text, labelWidthIn(text));
    };
    // Any label is at least as wide as a narrow glyph.
    const double narrowIn = widthOf(QStringLiteral("i"));

    // The categories 0, k, 2k, ... in `rows` rows at `scale` of the font: their texts, wrapped
    // to their slots, when no two neighbours of a row collide.
    std::vector<std::size_t> kept;
    std::vector<QString> texts;
    std::vector<double> widths;
    // Labels are measured one after the other and the first collision ends a try, so that a
    // try that fails early costs few measurements. Without wrapping first; if that collides,
    // with the labels wider than their slot wrapped: once none is, none can collide.
    auto fits = [&](std::size_t k, int rows, double scale) {
        const double slotIn = static_cast<double>(k) * rows * unitIn;
        if (narrowIn * scale + gapIn > slotIn && n > k) return false;
        const std::size_t rowStep = static_cast<std::size_t>(rows);
        auto pass = [&](bool wrap) {
            kept.clear();
            texts.clear();
            widths.clear();
            for (std::size_t i = 0; i < n; i += k) {
                kept.push_back(i);
                texts.push_back(nameOf(i));
                double w = widthOf(texts.back()) * scale;
                if (wrap && w + gapIn > slotIn) {
                    texts.back() = wrapLabel(texts.back(), (slotIn - gapIn) / scale, widthOf);
                    w = widthOf(texts.back()) * scale;
                }
                widths.push_back(w);
                const std::size_t b = kept.size() - 1;
                if (b < rowStep) continue;
                const std::size_t a = b - rowStep;
                if (widths[a] <= 0.0 || widths[b] <= 0.0) continue;  // an empty label fits
                if (std::abs(centerOf(kept[b]) - centerOf(kept[a])) <
                    (widths[a] + widths[b]) / 2 + gapIn)
                    return false;
            }
            return true;
        };
        return pass(false) || pass(true);
    };
    auto take = [&](double scale, int rows) {
        s.major.clear();
        for (std::size_t i : kept) s.major.push_back(posOf(i));
        s.labels = std::move(texts);
        s.labelScale = scale;
        s.labelRows = rows;
        return s;
    };

    // Every label: a smaller font first, then more rows, each at the largest font that fits.
    std::vector<double> scales{1.0};
    const double minScale = std::min(1.0, fit.minScale);
    const double step = fit.stepScale > 0.0 ? fit.stepScale : 1.0;
    for (double sc = 1.0 - step; sc > minScale + 1e-9; sc -= step) scales.push_back(sc);
    if (minScale < 1.0) scales.push_back(minScale);
    for (int rows = 1; rows <= std::max(1, fit.maxRows); ++rows)
        for (double sc : scales)
            if (fits(1, rows, sc)) return take(sc, rows);

    // Every k-th label at the smallest font: no k below the one that makes room for a narrow
    // glyph can fit, so start there; double k until it fits, then halve the interval down to
    // the k where it starts to fit. A million categories take a few dozen tries of a few
    // hundred labels at most.
    std::size_t hi = 2;
    if (narrowIn > 0.0 && unitIn > 0.0) {
        const double bound = std::floor((narrowIn * minScale + gapIn) / unitIn);
        if (bound > 2.0) hi = static_cast<std::size_t>(std::min(bound, double(n)));
    }
    std::size_t lo = hi - 1;  // known not to fit
    auto fitsEvery = [&](std::size_t k) { return k >= n || fits(k, 1, minScale); };
    while (!fitsEvery(hi)) {
        lo = hi;
        hi = std::min(n, 2 * hi);
    }
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        (fitsEvery(mid) ? hi : lo) = mid;
    }
    fits(hi, 1, minScale);  // the labels of the k taken
    return take(minScale, 1);
}

}  // namespace chart
