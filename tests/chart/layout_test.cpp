// The frame's layout as values (inches), compared across resolutions and checked for texts
// that cover one another.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>

#include "chart/axes/cartesian_frame.h"
#include "chart/errors.h"
#include "chart/figure.h"
#include "chart/plot/plot.h"
#include "chart/text/math_text.h"

using namespace chart;

namespace {

// Tolerance in inches for layouts compared across resolutions.
constexpr double kHairIn = 0.002;

// A frame's layout in inches, so layouts made at different dpi compare directly.
struct Laid {
    std::vector<QRectF> texts;  // inches
    std::vector<double> xTicks, yTicks;
    QRectF legend;
};

QRectF inches(const QRectF& r, double dpi) {
    return QRectF(r.x() / dpi, r.y() / dpi, r.width() / dpi, r.height() / dpi);
}

// Lays out the frame at dpi and converts each pixel position to inches by dividing by dpi. The
// last rectangle of the context is far larger than any figure used here.
Laid layoutAt(const Figure& fig, const CartesianAxes& ax, double dpi) {
    const Theme theme = Theme::current();
    const FigureContext ctx{fig.sizePx(dpi), dpi, theme, QRectF(-1e9, -1e9, 2e9, 2e9)};
    const CartesianFrame f = layoutFrame(ax, ctx);
    Laid out;
    for (const PlacedText& t : f.texts) out.texts.push_back(inches(t.box, dpi));
    for (double x : f.x.major) out.xTicks.push_back(x / dpi);
    for (double y : f.y.major) out.yTicks.push_back(y / dpi);
    out.legend = inches(f.legendBox, dpi);
    return out;
}

// Edge by edge within kHairIn, because exact QRectF equality would fail on rounding between
// resolutions.
void expectNear(const QRectF& a, const QRectF& b, const char* what) {
    EXPECT_NEAR(a.left(), b.left(), kHairIn) << what;
    EXPECT_NEAR(a.top(), b.top(), kHairIn) << what;
    EXPECT_NEAR(a.right(), b.right(), kHairIn) << what;
    EXPECT_NEAR(a.bottom(), b.bottom(), kHairIn) << what;
}

// Values are 20 + k + 8 sin(0.13 i + k), so series k moves between 12 + k and 28 + k and no two
// series lie on top of each other. For example, k = 0 and i = 0 give 20.
std::vector<double> wave(int n, int k) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = 20 + k + 8 * std::sin(i * 0.13 + k);
    return v;
}

// A line chart of `series` series over ten days and a bar chart of long station names.
void lineChart(CartesianAxes& ax, int series) {
    // 240 hourly points, ten days from the given epoch second.
    std::vector<double> t(240);
    for (int i = 0; i < 240; ++i) t[static_cast<std::size_t>(i)] = 1709251200.0 + 3600.0 * i;
    ax.setDateTime(AxisId::X, true);
    for (int k = 0; k < series; ++k)
        plot(ax, t, wave(240, k), {{"label", QString("PM$_{10}$ S %1").arg(k + 1)}});
    ax.legend();
    ax.setLabel(AxisId::X, "Date", textStyle(12.0, FontWeight::Bold));
    ax.setLabel(AxisId::Y, "Concentration (µg/m$^{3}$)", textStyle(12.0, FontWeight::Bold));
    ax.setTitle("Concentrations", textStyle(14.0, FontWeight::Bold));
    ax.setGrid(AxisId::Y, GridWhich::Both, 0.2);
}

// Histogram of the same waves, ten bins, partly transparent so the series overlap visibly.
void histChart(CartesianAxes& ax, int series) {
    std::vector<Series> s;
    for (int k = 0; k < series; ++k)
        s.push_back({QString("PM$_{10}$ S %1").arg(k + 1), wave(240, k)});
    hist(ax, s, 10, Options{{"alpha", 0.75}});
    ax.legend();
    ax.setLabel(AxisId::X, "Concentration", textStyle(12.0, FontWeight::Bold));
    ax.setTitle("Concentrations", textStyle(14.0, FontWeight::Bold));
}

// Long names make the category labels the widest part of the chart. Values cycle through i % 7 and
// i % 5.
void barChart(CartesianAxes& ax, int stations) {
    QStringList names;
    std::vector<Series> s{{"PM10", {}}, {"NO2", {}}};
    for (int i = 0; i < stations; ++i) {
        names << QString("Monitoring station number %1 at the river").arg(i);
        s[0].values.push_back(10 + i % 7);
        s[1].values.push_back(5 + i % 5);
    }
    groupedBars(ax, names, s, 0);
    ax.legend();
    ax.setTitle("Stations", textStyle(14.0, FontWeight::Bold));
}

// The first ten columns take names from vars; later ones reuse a name with the index added. For
// example, i = 12 gives "NO$_{2}$ 12" from vars[2].
void boxChart(CartesianAxes& ax, int columns) {
    const QStringList vars{"PM$_{10}$", "PM$_{2.5}$", "NO$_{2}$", "O$_{3}$", "CO",
                           "SO$_{2}$",  "NO$_{x}$",   "Temp",     "RH",      "WS"};
    std::vector<Series> s;
    for (int i = 0; i < columns; ++i)
        s.push_back({i < vars.size() ? vars[i] : QString("%1 %2").arg(vars[i % vars.size()]).arg(i),
                     wave(50, i)});
    boxplot(ax, s);
}

// Checks every pair once, so n boxes take n(n-1)/2 tests.
bool anyOverlap(const std::vector<QRectF>& boxes) {
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].intersects(boxes[j])) return true;
    return false;
}

}  // namespace

// Crowded charts must keep one tick and one non-empty label per category or box, and no two texts
// may overlap.
TEST(Layout, EveryCategoryAndBoxKeepsItsLabel) {
    const struct {
        const char* what;
        double w, h;
        std::function<void(CartesianAxes&)> draw;
        std::size_t labels;
    } cases[] = {
        {"30 long station names", 10, 5, [](CartesianAxes& ax) { barChart(ax, 30); }, 30},
        {"6 long station names", 3, 3, [](CartesianAxes& ax) { barChart(ax, 6); }, 6},
        {"20 boxes", 10, 5, [](CartesianAxes& ax) { boxChart(ax, 20); }, 20},
        {"7 boxes", 3, 3, [](CartesianAxes& ax) { boxChart(ax, 7); }, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Figure fig(c.w, c.h, 100);
        CartesianAxes& ax = fig.addSubplot();
        c.draw(ax);
        const Laid laid = layoutAt(fig, ax, 100);
        EXPECT_EQ(laid.xTicks.size(), c.labels);
        EXPECT_FALSE(anyOverlap(laid.texts));
        const FigureContext ctx{fig.sizePx(100), 100, Theme::current(), QRectF()};
        for (const QString& t : ax.tickLabels(AxisId::X, ctx)) EXPECT_FALSE(t.isEmpty());
    }
}

// Too many entries for the plot box: more columns, a smaller font, then outside on the right.
TEST(Layout, NoLegendCoversText) {
    // Sizes include very wide, very tall and tiny figures, so the legend must find room in each.
    const struct { double w, h; } sizes[] = {{10, 5}, {20, 1}, {1, 20}, {1, 1}, {3, 3}};
    for (const auto& size : sizes)
        for (int series : {3, 25, 40})
            for (bool lines : {true, false}) {
                SCOPED_TRACE(testing::Message() << (lines ? "line " : "hist ") << series << " at "
                                                << size.w << " x " << size.h << " in");
                Figure fig(size.w, size.h, 100);
                CartesianAxes& ax = fig.addSubplot();
                if (lines)
                    lineChart(ax, series);
                else
                    histChart(ax, series);
                const Laid laid = layoutAt(fig, ax, 100);
                // An empty legend box would pass every intersects check trivially, so the test
                // stops on it.
                ASSERT_FALSE(laid.legend.isEmpty());
                for (const QRectF& t : laid.texts)
                    EXPECT_FALSE(laid.legend.intersects(t)) << "text at " << t.x() << ", " << t.y();
            }
}

// Long title and y label at normal, tiny and very wide sizes; the texts must wrap without
// overlapping.
TEST(Layout, LongTitleAndLabelsWrapAndStayApart) {
    const QString title =
        "Hourly concentrations of particulate matter and nitrogen dioxide measured at the "
        "monitoring stations along the river during the first days of March 2024";
    const struct { double w, h; } sizes[] = {{6, 4}, {1, 1}, {20, 1}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h << " in");
        Figure fig(size.w, size.h, 100);
        CartesianAxes& ax = fig.addSubplot();
        lineChart(ax, 2);
        ax.setTitle(title, textStyle(14.0, FontWeight::Bold));
        ax.setLabel(AxisId::Y, "Hourly mean concentration of particulate matter (µg/m$^{3}$)",
                    textStyle(12.0, FontWeight::Bold));
        const Laid laid = layoutAt(fig, ax, 100);
        EXPECT_FALSE(anyOverlap(laid.texts));
        // The title (laid out last) is no wider than the box where its words allow.
        const QRectF box = inches(ax.plotBox(fig.sizePx(100)), 100);
        // One inch is too narrow for the words to fit, so the width check is skipped there.
        if (size.w > 1) {
            EXPECT_LE(laid.texts.back().width(), box.width());
            EXPECT_GT(laid.texts.back().height(), 0.4);  // two lines of 14 pt at least
        }
    }
}

// The layout made at 100 dpi is the reference. At 300, 1000 and 3000 dpi the tick labels must be
// the same strings, and every text box, x tick and the legend must stay within kHairIn of it.
TEST(Layout, TheSameAtEveryResolution) {
    const std::function<void(CartesianAxes&)> charts[] = {
        [](CartesianAxes& ax) { lineChart(ax, 3); },
        [](CartesianAxes& ax) { lineChart(ax, 25); },
        [](CartesianAxes& ax) { barChart(ax, 3); },
        [](CartesianAxes& ax) { barChart(ax, 30); },
        [](CartesianAxes& ax) { histChart(ax, 40); },
        [](CartesianAxes& ax) {
            lineChart(ax, 2);
            ax.setTitle(QString("Hourly concentrations at the monitoring stations ").repeated(3),
                        textStyle(14.0, FontWeight::Bold));
        },
    };
    for (std::size_t c = 0; c < std::size(charts); ++c) {
        Figure fig(10, 5, 100);
        CartesianAxes& ax = fig.addSubplot();
        charts[c](ax);
        const Laid draft = layoutAt(fig, ax, 100);
        for (double dpi : {300.0, 1000.0, 3000.0}) {
            SCOPED_TRACE(testing::Message() << "chart " << c << " at " << dpi << " dpi");
            const Laid print = layoutAt(fig, ax, dpi);
            EXPECT_EQ(ax.tickLabels(AxisId::X, FigureContext{fig.sizePx(dpi), dpi, Theme::current(),
                                                             QRectF()}),
                      ax.tickLabels(AxisId::X, FigureContext{fig.sizePx(100), 100, Theme::current(),
                                                             QRectF()}));
            // ASSERT first, so the loops below never index past the shorter list.
            ASSERT_EQ(print.texts.size(), draft.texts.size());
            for (std::size_t i = 0; i < draft.texts.size(); ++i)
                expectNear(print.texts[i], draft.texts[i], "text");
            ASSERT_EQ(print.xTicks.size(), draft.xTicks.size());
            ASSERT_EQ(print.yTicks.size(), draft.yTicks.size());
            for (std::size_t i = 0; i < draft.xTicks.size(); ++i)
                EXPECT_NEAR(print.xTicks[i], draft.xTicks[i], kHairIn);
            expectNear(print.legend, draft.legend, "legend");
        }
    }
}

namespace {

// `n` series of three points, each named in the legend.
void shortSeries(CartesianAxes& ax, int n) {
    // The values wrap at 13, so every series stays within 0..12 however many there are.
    for (int k = 0; k < n; ++k)
        plot(ax, {0.0, 1.0, 2.0}, {double(k % 13), double((k + 1) % 13), double((k + 5) % 13)},
             {{"label", QString("PM$_{10}$ S %1").arg(k + 1)}});
    ax.legend();
}

// The text work of laying out `ax` in `fig` at 100 dpi (a refusal ends it early).
std::uint64_t layoutWork(const Figure& fig, const CartesianAxes& ax) {
    // A copy, taken before layout, so the difference is the work of this layout alone.
    const TextWork before = textWork();
    try {
        layoutAt(fig, ax, 100);
    } catch (const Error&) {
    }
    const TextWork& after = textWork();
    return (after.characters - before.characters) + (after.glyphs - before.glyphs) +
           (after.layouts - before.layouts);
}

}  // namespace

// Ten times the series or the title costs about ten times the work at most: nothing is
// measured or parsed once per pair of entries, or once per line of a title that goes on.
TEST(Layout, WorkGrowsNoFasterThanTheChart) {
    const struct {
        const char* what;
        std::function<void(CartesianAxes&, int)> draw;
    } cases[] = {
        {"series", shortSeries},
        {"fractions in one title",
         [](CartesianAxes& ax, int n) { ax.setTitle(QString("$\\frac{}$").repeated(n)); }},
        {"words of a title",
         [](CartesianAxes& ax, int n) { ax.setTitle(QString("PM10 ").repeated(n)); }},
        {"nested roots",
         [](CartesianAxes& ax, int n) { ax.setTitle("$" + QString("\\sqrt{").repeated(n) + "$"); }},
        {"a y label",
         [](CartesianAxes& ax, int n) { ax.setLabel(AxisId::Y, QString("$_{x}$ ").repeated(n)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint64_t work[2];
        for (int i : {0, 1}) {
            Figure fig(10, 5, 100);
            CartesianAxes& ax = fig.addSubplot();
            c.draw(ax, i == 0 ? 500 : 5000);
            work[i] = layoutWork(fig, ax);
        }
        // The second chart is ten times the first, 5000 against 500; 12 leaves a little room above
        // 10.
        EXPECT_LE(work[1], 12 * work[0]);
    }
}

// Three entries fit in the plot box with no count of hidden ones. With 300 or 10000 the legend
// shows between 4 and 19 entries and ends inside the figure. moreLine groups thousands with
// commas, as in 9,950.
TEST(Legend, TooLongForTheFigureShowsWhatFitsAndHowManyMore) {
    for (const int n : {3, 300, 10000}) {
        SCOPED_TRACE(testing::Message() << n << " series");
        Figure fig(4, 3, 100);
        CartesianAxes& ax = fig.addSubplot();
        shortSeries(ax, n);
        const FigureContext ctx{fig.sizePx(100), 100, Theme::current(), QRectF()};
        const CartesianFrame f = layoutFrame(ax, ctx);
        EXPECT_LE(f.legendBox.bottom(), fig.sizePx(100).height());
        if (n == 3) {
            EXPECT_FALSE(f.legendFit.shown);
            EXPECT_TRUE(ax.plotBox(fig.sizePx(100)).contains(f.legendBox));
        } else {
            ASSERT_TRUE(f.legendFit.shown);
            EXPECT_GT(*f.legendFit.shown, 3u);
            EXPECT_LT(*f.legendFit.shown, 20u);
        }
    }
    EXPECT_EQ(Legend::moreLine(1), "… and 1 more");
    EXPECT_EQ(Legend::moreLine(9950), "… and 9,950 more");
    EXPECT_EQ(Legend::moreLine(1234567), "… and 1,234,567 more");
}

// A text that would reach ten figures away, wrapped or not, is refused.
TEST(Layout, TextsFarTooLongAreRefused) {
    const struct {
        const char* what;
        std::function<void(CartesianAxes&)> set;
    } cases[] = {
        {"title of many words",
         [](CartesianAxes& ax) { ax.setTitle(QString("PM10 at the river ").repeated(4000)); }},
        {"y label of many words",
         [](CartesianAxes& ax) { ax.setLabel(AxisId::Y, QString("NO2 ").repeated(8000)); }},
        {"title of one long word",
         [](CartesianAxes& ax) { ax.setTitle(QString("$\\frac{}$").repeated(2000)); }},
        {"legend entry",
         [](CartesianAxes& ax) {
             plot(ax, {0.0, 1.0}, {1.0, 2.0}, {{"label", QString("NO2").repeated(5000)}});
             plot(ax, {0.0, 1.0}, {2.0, 1.0}, {{"label", QString("O3")}});
             ax.legend();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Figure fig(10, 5, 100);
        CartesianAxes& ax = fig.addSubplot();
        // A plain line first, so the chart has data apart from the text under test.
        plot(ax, {0.0, 1.0}, {0.0, 1.0});
        c.set(ax);
        try {
            fig.render(SaveOptions{100});
            // Reached only if render returned without throwing.
            ADD_FAILURE() << "drawn";
        } catch (const ExportError& e) {
            EXPECT_THAT(e.what(),
                        testing::HasSubstr("The chart's texts reach far beyond the figure"));
        }
    }
}
