// Awkward data and texts draw a sane chart for every kind: no crash, no hang, finite limits.
#include <gtest/gtest.h>

#include <QImage>
#include <cfloat>
#include <cmath>

#include "chart/figure.h"
#include "chart/plot/plot.h"

using namespace chart;

namespace {
const double kNaN = std::nan("");
const double kInf = INFINITY;
}  // namespace

// Each of the eight data sets is drawn as each of the seven kinds, 56 charts in all.
TEST(DegenerateData, EveryKindDrawsForAwkwardValues) {
    struct Data {
        const char* name;
        std::vector<double> v;
    };
    const Data data[] = {
        {"empty", {}},
        {"single", {3}},
        {"all equal", {2, 2, 2, 2}},
        {"all NaN", {kNaN, kNaN}},
        {"infinities", {1, kInf, -kInf, 2}},
        {"near max", {1e308, -1e308, DBL_MAX}},
        {"tiny", {1e-300, 2e-300, 3e-300}},
        {"zero and denormal", {0, 4.9e-324}},
    };
    const char* kinds[] = {"line", "dates", "markers", "bars", "scatter", "hist", "box"};
    for (const Data& d : data) {
        for (const char* kind : kinds) {
            SCOPED_TRACE(std::string(d.name) + " / " + kind);
            Figure fig(2, 1.5, 60);
            CartesianAxes& ax = fig.addSubplot();
            std::vector<double> x(d.v.size());
            // Times start near 1.7e9 seconds and step an hour, so the date axis gets real epoch
            // values. scatter ignores x and uses the values on both axes.
            for (std::size_t i = 0; i < x.size(); ++i)
                x[i] = 1.7e9 + 3600.0 * static_cast<double>(i);
            const std::string k = kind;
            if (k == "line")
                plot(ax, x, d.v, {{"label", "a"}});
            else if (k == "dates") {
                ax.setDateTime(AxisId::X, true);
                plot(ax, x, d.v, {{"label", "a"}});
            } else if (k == "markers")
                plot(ax, x, d.v, {{"marker", "o"}, {"linestyle", "none"}, {"label", "a"}});
            else if (k == "bars") {
                QStringList cats;
                // Categories are named by index, so empty data gives no categories at all.
                for (std::size_t i = 0; i < d.v.size(); ++i) cats << QString::number(i);
                groupedBars(ax, cats, {{"a", d.v}, {"b", d.v}});
            } else if (k == "scatter")
                scatter(ax, d.v, d.v, {{"label", "a"}});
            else if (k == "hist")
                hist(ax, {{"a", d.v}, {"b", d.v}}, 10, {{"alpha", 0.75}});
            else
                boxplot(ax, {{"a", d.v}, {"b", d.v}});
            ax.legend();
            ax.setTitle("t");
            for (AxisId a : {AxisId::X, AxisId::Y}) {
                const auto [lo, hi] = ax.limits(a);
                // lo must be strictly below hi, so empty, single and all-equal data still get a
                // span to draw.
                EXPECT_TRUE(std::isfinite(lo) && std::isfinite(hi) && lo < hi) << lo << " " << hi;
            }
            const QImage img = fig.render(SaveOptions{60});
            EXPECT_FALSE(img.isNull());
            // At 60 dpi a 2 inch figure is 120 px wide; under 400 px means no content stretched
            // the image.
            EXPECT_LT(img.width(), 400);  // nothing flew off to a far place
        }
    }
}

TEST(DegenerateData, AnyTextRenders) {
    // Unbalanced dollar signs, a lone backslash, open braces, stacked scripts, blanks and line
    // breaks.
    const char* texts[] = {"$",
                           "$$",
                           "$$$",
                           "\\",
                           "$\\$",
                           "_{",
                           "$_{$",
                           "$^$",
                           "$\\mathregular{$",
                           "a$b",
                           "$x_{1_{2}}^{3}$",
                           "\xc2\xb5g/m$\\mathregular{^{3}}$",
                           "   ",
                           "line\nbreak",
                           "\t"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        Figure fig(2, 1.5, 60);
        CartesianAxes& ax = fig.addSubplot();
        // The same text goes into the legend label, the title, both axis labels and a free text,
        // so every text path parses it.
        plot(ax, {0, 1}, {0, 1}, {{"label", t}});
        // fromUtf8 reads the multibyte entry as UTF-8 and not as Latin-1.
        ax.setTitle(QString::fromUtf8(t));
        ax.setLabel(AxisId::X, QString::fromUtf8(t));
        ax.setLabel(AxisId::Y, QString::fromUtf8(t));
        text(ax, 0.5, 0.5, QString::fromUtf8(t));
        ax.legend();
        EXPECT_FALSE(fig.render(SaveOptions{60}).isNull());
    }
}
