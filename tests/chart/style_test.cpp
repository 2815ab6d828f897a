#include <gtest/gtest.h>

#include <cmath>

#include "chart/errors.h"
#include "chart/style/color.h"
#include "chart/style/options.h"
#include "chart/style/styles.h"

using namespace chart;

TEST(Color, ParsesNamesHexAndLetterCodes) {
    struct Case {
        const char* text;
        QColor want;
    };
    const Case cases[] = {
        {"red", QColor(255, 0, 0)},
        {"grey", QColor(128, 128, 128)},
        {"#1f77b4", QColor(0x1f, 0x77, 0xb4)},
        {"#FF000080", QColor(255, 0, 0, 128)},
        {"b", QColor(0, 0, 255)},
        {"g", QColor(0, 128, 0)},
        {"k", QColor(0, 0, 0)},
        {"w", QColor(255, 255, 255)},
        {" white ", QColor(255, 255, 255)},
        {"none", QColor(0, 0, 0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(parseColor(c.text).rgba(), c.want.rgba()) << c.text;
}

TEST(Color, RejectsUnknownTextsNamingThem) {
    for (const char* bad : {"", "#12345", "#gg0000", "reddish", "x", "#ff000"}) {
        try {
            parseColor(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const OptionError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("'") + bad + "'"), std::string::npos)
                << e.what();
        }
    }
}

TEST(Color, CycleHasTenDistinctColoursAndWraps) {
    EXPECT_EQ(cycleColor(0), QColor(0x1f, 0x77, 0xb4));  // blue
    EXPECT_EQ(cycleColor(1), QColor(0xff, 0x7f, 0x0e));  // orange
    EXPECT_EQ(cycleColor(10), cycleColor(0));
    EXPECT_EQ(cycleColor(-1), cycleColor(9));
    for (int i = 0; i < 10; ++i)
        for (int j = i + 1; j < 10; ++j) EXPECT_NE(cycleColor(i), cycleColor(j));
}

TEST(Color, JetAtItsAnchorPoints) {
    struct Case {
        double t, r, g, b;
    };
    const Case cases[] = {
        {0.0, 0, 0, 0.5},         {0.11, 0, 0, 1},           {0.125, 0, 0, 1},
        {0.34, 0, 0.86, 1},       {0.35, 0, 0.9, 0.97},      {0.375, 0.0806, 1, 0.8871},
        {0.5, 0.4839, 1, 0.4839}, {0.64, 0.9355, 1, 0.0323}, {0.66, 1, 0.9259, 0},
        {0.89, 1, 0.0741, 0},     {0.91, 0.9091, 0, 0},      {1.0, 0.5, 0, 0},
    };
    for (const Case& c : cases) {
        const QColor q = jet(c.t);
        EXPECT_NEAR(q.redF(), c.r, 0.01) << c.t;
        EXPECT_NEAR(q.greenF(), c.g, 0.01) << c.t;
        EXPECT_NEAR(q.blueF(), c.b, 0.01) << c.t;
    }
    EXPECT_EQ(jet(-1), jet(0));
    EXPECT_EQ(jet(2), jet(1));
    EXPECT_EQ(jet(std::nan("")), jet(0));
}

TEST(Options, TakesKnownNamesAndRefusesWrongKinds) {
    Options o{{"linewidth", 2}, {"color", "r"}, {"label", "PM10"}, {"alpha", 0.5}};
    const LineStyle s = lineStyleFrom(o);
    EXPECT_EQ(*s.widthPt, 2.0);
    EXPECT_EQ(*s.color, QColor(255, 0, 0));
    EXPECT_EQ(s.alpha, 0.5);
    EXPECT_EQ(o.takeText({opt::label}).value(), "PM10");
    EXPECT_TRUE(o.empty());
    EXPECT_NO_THROW(o.expectEmpty("a line"));

    struct Bad {
        Options opts;
        const char* mentions;
    };
    const Bad cases[] = {
        {{{"linewidth", "thick"}}, "'linewidth' needs a number, not a text"},
        {{{"color", 3}}, "'color' needs a colour, not a number"},
        {{{"color", "blurple"}}, "'blurple'"},
        {{{"linestyle", "~~"}}, "'~~'"},
        {{{"marker", "Q"}}, "'Q'"},
        {{{"alpha", 1.5}}, "'alpha'"},
        {{{"markersize", -1}}, "'markersize'"},
    };
    for (Bad c : cases) {
        try {
            lineStyleFrom(c.opts);
            ADD_FAILURE() << "accepted " << c.mentions;
        } catch (const OptionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(Options, LeftoversAreAnErrorNamingTheFirst) {
    Options o{{"facecolor", "b"}, {"sparkle", true}, {"glow", 1}};
    patchStyleFrom(o);
    try {
        o.expectEmpty("a bar");
        FAIL();
    } catch (const OptionError& e) {
        EXPECT_STREQ(e.what(), "Unknown property 'sparkle' for a bar");
    }
}

TEST(Styles, ParsesTextStyleAndWeights) {
    Options o{
        {"fontsize", 12}, {"fontweight", "bold"}, {"rotation", 90}, {"ha", "right"}, {"va", "top"}};
    const TextStyle s = textStyleFrom(o);
    EXPECT_EQ(*s.sizePt, 12.0);
    EXPECT_EQ(*s.weight, FontWeight::Bold);
    EXPECT_EQ(s.rotationDeg, 90.0);
    EXPECT_EQ(s.halign, HAlign::Right);
    EXPECT_EQ(s.valign, VAlign::Top);
    Options bad{{"ha", "middle"}};
    EXPECT_THROW(textStyleFrom(bad), OptionError);
    EXPECT_THROW(parseWeight("heavy"), OptionError);
}
