#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>

#include "chart/axes/polar_axes.h"
#include "chart/axes/projection_registry.h"
#include "chart/errors.h"
#include "chart/figure.h"
#include "chart/plot/plot.h"
#include "chart/transform/polar_projection.h"

namespace {

using namespace chart;

TEST(PolarProjection, MapsThetaAndRadiusToPixels) {
    // Pole at (100, 100), rim 50 px away, outer radius 10: 5 px per unit, y down on screen.
    const PolarProjection proj(QPointF(100, 100), 50, 50, 10);
    struct {
        double theta, r, x, y;
    } cases[] = {
        {0, 10, 150, 100},        // east, at the rim
        {M_PI / 2, 10, 100, 50},  // north is up
        {M_PI, 5, 75, 100},      {-M_PI / 2, 4, 100, 120}, {M_PI / 4, 2 * M_SQRT2, 110, 90},
        {0, 25, 225, 100},    // beyond the outer radius: outside the rim (the area clips)
        {1.0, -3, 100, 100},  // below 0: at the pole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "theta " << c.theta << " r " << c.r);
        const QPointF q = proj.map(c.theta, c.r);
        EXPECT_NEAR(q.x(), c.x, 1e-9);
        EXPECT_NEAR(q.y(), c.y, 1e-9);
        if (c.r >= 0) {
            const auto back = proj.inverse(q);
            ASSERT_TRUE(back);
            EXPECT_NEAR(back->y(), c.r, 1e-9);
        }
    }
    EXPECT_TRUE(std::isnan(proj.map(0, std::nan("")).x()));
    // An outer radius of 0 maps as 1 instead of dividing by zero.
    EXPECT_EQ(PolarProjection(QPointF(0, 0), 50, 50, 0).map(0, 1), QPointF(50, 0));
}

TEST(PolarProjection, RectangleIsARingPieceWithArcs) {
    const PolarProjection proj(QPointF(200, 200), 100, 100, 10);
    // theta from 45 to 135 degrees, r from 2 to 5.
    const QPolygonF rect({QPointF(M_PI / 4, 2), QPointF(3 * M_PI / 4, 2), QPointF(3 * M_PI / 4, 5),
                          QPointF(M_PI / 4, 5)});
    const QPainterPath path = proj.mapPath(rect, true);
    struct {
        double theta, r;
        bool inside;
    } cases[] = {
        {M_PI / 2, 3.5, true},
        {M_PI / 2, 4.9, true},  // under the outer arc, above its chord (r = 3.54 there)
        {M_PI / 2, 5.1, false},
        {M_PI / 2, 2.1, true},
        {M_PI / 2, 1.9, false},  // the hole: the inner edge is an arc too
        {0.8, 3.0, true},
        {0.7, 3.0, false},  // just before 45 degrees
        {2.4, 4.0, false},  // just after 135 degrees
        {-M_PI / 2, 3.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "theta " << c.theta << " r " << c.r);
        EXPECT_EQ(path.contains(proj.map(c.theta, c.r)), c.inside);
    }
    // A general polygon joins its vertices straight, like a line through them.
    const QPolygonF tri({QPointF(M_PI / 4, 5), QPointF(3 * M_PI / 4, 5), QPointF(0, 0)});
    EXPECT_FALSE(proj.mapPath(tri, true).contains(proj.map(M_PI / 2, 4.9)));
    // A ring piece reaching past the outer radius ends at the rim.
    const QPolygonF far({QPointF(0, 8), QPointF(1, 8), QPointF(1, 30), QPointF(0, 30)});
    const QRectF box = proj.mapPath(far, true).boundingRect();
    EXPECT_LE(box.right(), 300 + 1e-6);
    EXPECT_GE(box.top(), 100 - 1e-6);
}

TEST(PolarProjection, OffsetAndDirectionTurnDataGridAndRingPieces) {
    // North up and clockwise, as on a compass: theta 0 up, theta pi/2 to the right.
    const PolarProjection proj(QPointF(100, 100), 50, 50, 10, M_PI / 2, ThetaDirection::Clockwise);
    struct {
        double theta, r, x, y;
    } cases[] = {
        {0, 10, 100, 50},
        {M_PI / 2, 10, 150, 100},
        {M_PI, 4, 100, 120},
        {-M_PI / 2, 2, 90, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "theta " << c.theta << " r " << c.r);
        const QPointF q = proj.map(c.theta, c.r);
        EXPECT_NEAR(q.x(), c.x, 1e-9);
        EXPECT_NEAR(q.y(), c.y, 1e-9);
        const auto back = proj.inverse(q);
        ASSERT_TRUE(back);
        EXPECT_NEAR(std::remainder(back->x() - c.theta, 2 * M_PI), 0, 1e-9);
        EXPECT_NEAR(back->y(), c.r, 1e-9);
        // The projected plane point of (theta, r) lands where the data point does.
        const QPointF plane = proj.mapPlane(c.r * std::cos(c.theta), c.r * std::sin(c.theta));
        EXPECT_NEAR(plane.x(), c.x, 1e-9);
        EXPECT_NEAR(plane.y(), c.y, 1e-9);
    }
    // A ring piece from theta 0 to pi/4 sweeps clockwise from north.
    const QPolygonF piece(
        {QPointF(0, 2), QPointF(M_PI / 4, 2), QPointF(M_PI / 4, 5), QPointF(0, 5)});
    const QPainterPath path = proj.mapPath(piece, true);
    EXPECT_TRUE(path.contains(proj.map(0.3, 4.9)));
    EXPECT_TRUE(
        path.contains(QPointF(100 + 4.9 * 5 * std::sin(0.3), 100 - 4.9 * 5 * std::cos(0.3))));
    EXPECT_FALSE(path.contains(QPointF(100 - 4 * 5 * std::sin(0.3), 100 - 4 * 5 * std::cos(0.3))));
}

// A 4 x 4 inch figure at 50 dpi (200 x 200 px) with one polar area, by default filling it.
struct Scene {
    explicit Scene(QRectF rect = QRectF(0, 0, 1, 1))
        : ax(fig->addAxes(makeAxes<PolarAxes>("polar", rect))) {}
    std::shared_ptr<Figure> fig = std::make_shared<Figure>(4, 4, 50);
    PolarAxes& ax;

    QImage render() const {
        SaveOptions o;
        o.dpi = 50;
        o.tight = false;
        return fig->render(o);
    }
    QPoint at(double theta, double r) const {
        return ax.projection(fig->sizePx(50)).map(theta, r).toPoint();
    }
    QPoint plane(double x, double y) const {
        return ax.projection(fig->sizePx(50)).mapPlane(x, y).toPoint();
    }
};

QColor pixel(const QImage& img, QPoint p) {
    return img.pixelColor(p);
}

bool near(QColor a, QColor b, int tol = 40) {
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
}

TEST(PolarAxes, StackedRingPiecesWithWhiteEdgeBetweenThem) {
    Scene s;
    s.ax.setRmax(10);
    s.ax.setThetaGrid({}, {});
    s.ax.setRadialGrid({}, {}, 0);
    const Options edge{{opt::edgecolor, "white"}, {opt::linewidth, 3.0}};
    Options lower = edge, upper = edge;
    lower.set("facecolor", "red");
    upper.set("facecolor", "blue");
    const Rectangle& a = rectangle(s.ax, M_PI / 4, 2, M_PI / 2, 3, lower);
    const Rectangle& b = rectangle(s.ax, M_PI / 4, 5, M_PI / 2, 3, upper);
    EXPECT_EQ(a.color(), QColor(Qt::red));
    EXPECT_EQ(b.color(), QColor(Qt::blue));
    const QImage img = s.render();
    EXPECT_TRUE(near(pixel(img, s.at(M_PI / 2, 3.5)), Qt::red));
    EXPECT_TRUE(near(pixel(img, s.at(M_PI / 2, 6.5)), Qt::blue));
    EXPECT_TRUE(near(pixel(img, s.at(M_PI / 2, 5.0)), Qt::white));  // the shared edge
    EXPECT_TRUE(near(pixel(img, s.at(1.2, 4.5)), Qt::red));        // beyond the chord (r 3.8 there)
    EXPECT_TRUE(near(pixel(img, s.at(-M_PI / 2, 5)), Qt::white));  // the other side is empty
}

TEST(PolarAxes, ASubclassTurnsTheMappingThroughItsHook) {
    // A compass area: its projection puts theta 0 at north, clockwise.
    struct Compass : PolarAxes {
        using PolarAxes::PolarAxes;
        PolarProjection projection(QSizeF sizePx) const override {
            const PolarProjection p = PolarAxes::projection(sizePx);
            return PolarProjection(p.centre(), p.radiusXPx(), p.radiusYPx(), p.rmax(), M_PI / 2,
                                   ThetaDirection::Clockwise);
        }
    };
    Figure fig(4, 4, 50);
    Compass& ax = fig.addAxes<Compass>(QRectF(0, 0, 1, 1));
    ax.setRmax(10);
    rectangle(ax, -0.2, 5, 0.4, 4, {{opt::facecolor, "red"}});
    SaveOptions o;
    o.dpi = 50;
    o.tight = false;
    const QImage img = fig.render(o);
    const PolarProjection plain = ax.PolarAxes::projection(fig.sizePx(50));
    EXPECT_TRUE(near(pixel(img, plain.map(M_PI / 2, 7).toPoint()), Qt::red));  // at north
    EXPECT_TRUE(near(pixel(img, plain.map(0, 7).toPoint()), Qt::white));       // not at east
}

TEST(PolarAxes, ZOrderOverInsertionOrderAndEmptyRectangles) {
    Scene s;
    s.ax.setRmax(10);
    // Added top-first; equal orders keep insertion order, so green (added last of z 1) wins
    // over red, and blue (z 5) over both.
    rectangle(s.ax, 0, 0, M_PI / 2, 6, {{opt::facecolor, "blue"}, {opt::zorder, 5}});
    rectangle(s.ax, 0, 0, M_PI, 8, {{opt::facecolor, "red"}, {opt::zorder, 1}});
    rectangle(s.ax, 0, 0, M_PI, 8, {{opt::facecolor, "green"}, {opt::zorder, 1}});
    // Zero width or height: nothing drawn, no error.
    rectangle(s.ax, -M_PI / 2, 0, 0, 9, {{opt::facecolor, "black"}});
    rectangle(s.ax, -M_PI / 2, 3, 1, 0, {{opt::facecolor, "black"}});
    // Wind-rose items far below the grid still draw under it, in their own order.
    rectangle(s.ax, M_PI, 0, M_PI / 2, 8, {{opt::facecolor, "yellow"}, {opt::zorder, -990}});
    rectangle(s.ax, M_PI, 0, M_PI / 2, 8, {{opt::facecolor, "magenta"}, {opt::zorder, -1000}});
    const QImage img = s.render();
    EXPECT_TRUE(near(pixel(img, s.at(M_PI / 4, 3)), Qt::blue));
    EXPECT_TRUE(near(pixel(img, s.at(3 * M_PI / 4, 3)), QColor(0, 128, 0)));
    EXPECT_TRUE(near(pixel(img, s.at(5 * M_PI / 4 + 0.1, 4.3)), Qt::yellow));
    EXPECT_TRUE(near(pixel(img, s.at(-M_PI / 2 + 0.02, 5.5)), Qt::white));
    EXPECT_TRUE(near(pixel(img, s.at(-M_PI / 4, 3)), Qt::white));
}

TEST(PolarAxes, DiscCoversExactlyItsRadiusWhateverTheOuterRadius) {
    for (double rmax : {6.0, 10.0, 40.0}) {
        SCOPED_TRACE(testing::Message() << "rmax " << rmax);
        Scene s;
        s.ax.setRmax(rmax);
        s.ax.setThetaGrid({}, {});
        s.ax.setRadialGrid({}, {}, 0);
        const double R = 5;
        disc(s.ax, QPointF(0, 0), R, {{opt::color, "red"}});
        const QImage img = s.render();
        const double pxPerUnit = 100 / rmax;
        const double inside = R - 1.5 / pxPerUnit, outside = R + 1.5 / pxPerUnit;  // 1.5 px off
        for (double theta : {0.0, 1.0, 2.5, 4.0}) {
            EXPECT_TRUE(near(pixel(img, s.at(theta, inside)), Qt::red)) << theta;
            EXPECT_TRUE(near(pixel(img, s.at(theta, outside)), Qt::white)) << theta;
        }
    }
}

TEST(PolarAxes, ClippedAtTheRim) {
    Scene s(QRectF(0.1, 0.1, 0.8, 0.8));  // rim 80 px from the pole, white around it
    s.ax.setRmax(10);
    rectangle(s.ax, -0.3, 8, 0.6, 30, {{opt::facecolor, "blue"}});
    // A disc off the pole, half outside the rim.
    disc(s.ax, QPointF(0, -10), 3, {{opt::color, "red"}});
    // A line leaving the rim is cut where it crosses, not bent towards the rim.
    plot(s.ax, {M_PI, M_PI + 0.5}, {5, 20}, {{opt::color, "black"}, {opt::linewidth, 2.0}});
    const QImage img = s.render();
    const auto onLine = [](double t) { return QPointF(-5 - 12.55 * t, -9.59 * t); };
    EXPECT_LT(qGray(img.pixel(s.plane(onLine(0.2).x(), onLine(0.2).y()))), 100);
    EXPECT_TRUE(near(pixel(img, s.plane(-6.89, -2.40)), Qt::white));  // where a bent line would run
    EXPECT_TRUE(near(pixel(img, s.plane(onLine(0.6).x(), onLine(0.6).y())), Qt::white));
    EXPECT_TRUE(near(pixel(img, s.at(0.1, 9.5)), Qt::blue));
    EXPECT_TRUE(near(pixel(img, s.plane(10.6 * std::cos(0.2), 10.6 * std::sin(0.2))),
                     Qt::white));  // past the rim
    EXPECT_TRUE(near(pixel(img, s.plane(0, -9)), Qt::red));
    EXPECT_TRUE(near(pixel(img, s.plane(0, -10.6)), Qt::white));
}

// Dark pixels (text) in a small box of the image.
int darkPixels(const QImage& img, QRect box) {
    int n = 0;
    box = box.intersected(img.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) n += qGray(img.pixel(x, y)) < 90;
    return n;
}

TEST(PolarAxes, RingLabelsOnTheirRayAndAngleLabelsOutsideTheRim) {
    Scene s;
    s.fig->setSizeInches(6, 6);
    s.ax.setRect(QRectF(0.2, 0.2, 0.6, 0.6));  // room for labels outside the rim
    s.ax.setRmax(10);
    s.ax.setThetaGrid({90}, {"NNNN"});
    s.ax.setRadialGrid({4, 8}, {"888", "888"}, 45, {{opt::fontsize, 14.0}});
    const QImage img = s.render();
    for (double r : {4.0, 8.0}) {
        const QPoint onRay = s.at(M_PI / 4, r);
        const QPoint mirrored = s.at(3 * M_PI / 4, r);
        EXPECT_GT(darkPixels(img, QRect(onRay, QSize(20, -12)).normalized()), 10) << r;
        EXPECT_EQ(darkPixels(img, QRect(mirrored - QPoint(20, 12), QSize(40, 24))), 0) << r;
    }
    // "NNNN" stands above the rim, centred on north, none of it inside.
    const QPoint top = s.at(M_PI / 2, 10);
    EXPECT_GT(darkPixels(img, QRect(top.x() - 20, top.y() - 20, 40, 18)), 10);
    EXPECT_EQ(darkPixels(img, QRect(top.x() - 20, top.y() + 2, 40, 18)), 0);
    // The crop box takes the labels in.
    const QRectF extent = s.ax.deviceExtent({s.fig->sizePx(50), 50, Theme::current(), QRectF()});
    EXPECT_LT(extent.top(), top.y() - 8);
}

TEST(PolarAxes, OuterRadiusAndRings) {
    PolarAxes ax;
    EXPECT_EQ(ax.rmax(), 1.0);  // nothing drawn
    plot(ax, {0, 1, 2}, {1, 7.3, 2});
    EXPECT_EQ(ax.rmax(), 8.0);  // the largest radius, rounded up to a nice step
    EXPECT_THAT(ax.radialGridRadii(), testing::ElementsAre(2, 4, 6, 8));
    ax.setRmax(3e7);  // labels carry their own exponent
    EXPECT_EQ(ax.radialGridLabels().join(QLatin1Char(' ')).toStdString(), "1e+07 2e+07 3e+07");
    ax.setRmax(0);  // kept, drawn as if 1
    EXPECT_EQ(ax.rmax(), 0.0);
    EXPECT_THROW(ax.setRmax(-1), OptionError);
    EXPECT_THROW(ax.setRmax(std::nan("")), OptionError);
    EXPECT_THROW(fill(ax, {0, 1}, {1}), OptionError);
    EXPECT_THROW(plot(ax, {0, 1}, {1}), OptionError);
    EXPECT_THROW(rectangle(ax, 0, 0, 1, 1, {{"nonsense", 1}}), OptionError);
    ax.clear();
    EXPECT_TRUE(ax.artists().empty());
    EXPECT_EQ(ax.rmax(), 1.0);
}

TEST(ProjectionRegistry, CreatesAreasByName) {
    Figure fig(4, 4, 50);
    EXPECT_NE(dynamic_cast<PolarAxes*>(&fig.addAxes(makeAxes("polar", QRectF(0.1, 0.1, 0.8, 0.8)))),
              nullptr);
    EXPECT_NE(dynamic_cast<CartesianAxes*>(
                  &fig.addAxes(makeAxes("rectilinear", QRectF(0.1, 0.1, 0.8, 0.8)))),
              nullptr);

    // A class registered under its own name, taking its own option.
    struct Compass : PolarAxes {
        using PolarAxes::PolarAxes;
        double ringAngle = 0;
    };
    registerProjection("compass-test", [](QRectF rect, Options& o) -> std::unique_ptr<Axes> {
        auto ax = std::make_unique<Compass>(rect);
        ax->ringAngle = o.take<double>({"ring_angle"}).value_or(67.5);
        o.expectEmpty("a compass area");
        return ax;
    });
    EXPECT_TRUE(hasProjection("compass-test"));
    Compass& made =
        fig.addAxes(makeAxes<Compass>("compass-test", QRectF(0, 0, 1, 1), {{"ring_angle", 45.0}}));
    EXPECT_EQ(made.ringAngle, 45.0);
    EXPECT_EQ(fig.axes().size(), 3u);

    try {
        fig.addAxes(makeAxes("no-such-area", QRectF(0, 0, 1, 1)));
        FAIL() << "no error";
    } catch (const OptionError& e) {
        EXPECT_STREQ(e.what(), "Unknown projection 'no-such-area'");
    }
    EXPECT_THROW(makeAxes("polar", QRectF(0, 0, 1, 1), {{"bogus", 1}}), OptionError);
    EXPECT_EQ(fig.axes().size(), 3u);
}

TEST(ProjectionRegistry, ATakenNameOrAnotherClassIsAnError) {
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[] {
             registerProjection(
                 "polar", [](QRectF r, Options&) { return std::make_unique<CartesianAxes>(r); });
         },
         "Projection 'polar' is already registered"},
        {[] { makeAxes<CartesianAxes>("polar", QRectF(0, 0, 1, 1)); },
         "Projection 'polar' makes another kind of plot area"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const OptionError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The first registration stays.
    EXPECT_NE(dynamic_cast<PolarAxes*>(makeAxes("polar", QRectF(0, 0, 1, 1)).get()), nullptr);
}

}  // namespace
