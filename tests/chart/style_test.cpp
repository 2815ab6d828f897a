/*
 * Checks the style layer's parsing: colour texts into QColor values, the ten-colour cycle, the jet
 * map, named colour maps with their reversed forms, and the typed option bag that style builders
 * read their properties from. Builders such as lineStyleFrom remove the keys they know from an
 * Options bag, so a test can then check what is left with expectEmpty. The bag hands values out by
 * kind, converting only where a kind allows it, and in every case shown removes the entry even
 * when the kind is wrong. A higher-level bag with extra kinds can pass its leftovers down to a
 * plain Options bag, refusing kinds the lower bag cannot hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "chart/axes/axes.h"
#include "chart/errors.h"
#include "chart/style/color.h"
#include "chart/style/color_maps.h"
#include "chart/style/options.h"
#include "chart/style/styles.h"

using namespace chart;

// Letter codes map to fixed colours, g being half-intensity green; surrounding spaces are trimmed,
// an 8-digit hex puts alpha last, and none is fully transparent black.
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
    // Comparing rgba() checks the alpha channel as well as the colour.
    for (const Case& c : cases) EXPECT_EQ(parseColor(c.text).rgba(), c.want.rgba()) << c.text;
}

TEST(Color, RejectsUnknownTextsNamingThem) {
    // Empty text, 5-digit hex, non-hex digits, unknown words and a letter that is no code must all
    // throw, each quoting the bad text in single quotes.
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
    // The cycle wraps both ways: index 10 is index 0 and -1 is 9.
    EXPECT_EQ(cycleColor(10), cycleColor(0));
    EXPECT_EQ(cycleColor(-1), cycleColor(9));
    for (int i = 0; i < 10; ++i)
        for (int j = i + 1; j < 10; ++j) EXPECT_NE(cycleColor(i), cycleColor(j));
}

// Sampled at and on both sides of the map's breakpoints, within 0.01 per channel; inputs outside 0
// to 1 clamp to the ends and NaN maps as 0.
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

TEST(Color, NamedMapsAtTheirPublishedEndsAndMiddle) {
    struct Case {
        const char* name;
        QRgb low, middle, high;
    };
    const Case cases[] = {
        {"viridis", 0x440154, 0x21918c, 0xfde725}, {"magma", 0x000004, 0xb73779, 0xfcfdbf},
        {"inferno", 0x000004, 0xbc3754, 0xfcffa4}, {"plasma", 0x0d0887, 0xcc4778, 0xf0f921},
        {"cividis", 0x002051, 0x7f7c75, 0xfdea45}, {"turbo", 0x23171b, 0x95fb51, 0x900c00},
        {"Blues", 0xf7fbff, 0x6baed6, 0x08306b},   {"Greys", 0xffffff, 0x969696, 0x000000},
        {"YlGnBu", 0xffffd9, 0x41b6c4, 0x081d58},  {"YlOrRd", 0xffffcc, 0xfd8d3c, 0x800026},
    };
    for (const Case& c : cases) {
        // namedColorMap returns something that dereferences to the map and tests false for an
        // unknown name.
        const ColorFunction map = *namedColorMap(c.name);
        EXPECT_EQ(map(0.0), QColor(c.low)) << c.name;
        EXPECT_EQ(map(0.5), QColor(c.middle)) << c.name;
        EXPECT_EQ(map(1.0), QColor(c.high)) << c.name;
        // Each map clamps below 0 and maps NaN as if it were 0, as jet does.
        EXPECT_EQ(map(-1), map(0.0)) << c.name;
        EXPECT_EQ(map(std::nan("")), map(0.0)) << c.name;
        // Lookup ignores case and an _r suffix reverses the map, so an upper-cased name plus _r
        // runs from the high end to the low.
        const ColorFunction reversed = *namedColorMap(QString(c.name).toUpper() + "_r");
        EXPECT_EQ(reversed(0.0), QColor(c.high)) << c.name;
        EXPECT_EQ(reversed(1.0), QColor(c.low)) << c.name;
    }
    // Between two of the nine ColorBrewer anchors the channels run straight.
    EXPECT_EQ((*namedColorMap("Blues"))(1.0 / 16), QColor(0xebf3fb));
    // Given a pointer, the lookup also reports the name in its canonical case, with the suffix as
    // lower-case _r.
    QString canonical;
    EXPECT_TRUE(namedColorMap("ylgnbu_R", &canonical));
    EXPECT_EQ(canonical, "YlGnBu_r");
    EXPECT_EQ(colorMapNames().size(), 25);
    EXPECT_FALSE(namedColorMap("rainbow"));
    // A bare _r names no map, so reversing needs a known base name.
    EXPECT_FALSE(namedColorMap("_r"));
}

TEST(Options, TakesKnownNamesAndRefusesWrongKinds) {
    Options o{{"linewidth", 2}, {"color", "r"}, {"label", "PM10"}, {"alpha", 0.5}};
    // lineStyleFrom removes the keys it knows and leaves label, which the test takes next; after
    // that the bag is empty and expectEmpty stays silent.
    const LineStyle s = lineStyleFrom(o);
    EXPECT_EQ(*s.widthPt, 2.0);
    EXPECT_EQ(*s.color, QColor(255, 0, 0));
    EXPECT_EQ(s.alpha, 0.5);
    EXPECT_EQ(o.take<QString>({opt::label}).value(), "PM10");
    EXPECT_TRUE(o.empty());
    EXPECT_NO_THROW(o.expectEmpty("a line"));

    struct Bad {
        Options opts;
        const char* mentions;
    };
    // Each wrong value must throw with a message containing the fragment: wrong kinds name both
    // kinds, bad texts are quoted, and an alpha above 1 or a negative marker size names the
    // property.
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
    // patchStyleFrom takes facecolor and leaves sparkle and glow; the error names sparkle though
    // glow sorts first, so leftovers are reported in the order given.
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
    // ha accepts only known alignment words, so middle is refused, as is heavy for a weight.
    Options bad{{"ha", "middle"}};
    EXPECT_THROW(textStyleFrom(bad), OptionError);
    EXPECT_THROW(parseWeight("heavy"), OptionError);
}

TEST(OptionBag, WholeNumbersRealsAndListsAreKindsOfTheirOwn) {
    using Take = std::function<QString(Options&)>;
    // Each lambda takes bins as one kind and turns it into text, so every case compares a string.
    auto asText = [](double d) { return QString::number(d); };
    const Take whole = [](Options& o) { return QString::number(*o.take<int>({"bins"})); };
    const Take real = [&](Options& o) { return asText(*o.take<double>({"bins"})); };
    const Take edges = [&](Options& o) {
        QStringList out;
        const std::vector<double> v = o.take<std::vector<double>>({"bins"}).value();
        for (double d : v) out << asText(d);
        return out.join(',');
    };
    const Take texts = [](Options& o) { return o.take<QStringList>({"bins"})->join(','); };
    const Take text = [](Options& o) { return *o.take<QString>({"bins"}); };
    const Take colour = [](Options& o) { return o.take<QColor>({"bins"})->name(); };
    const Take on = [](Options& o) { return QString(*o.take<bool>({"bins"}) ? "on" : "off"); };
    struct Case {
        Options given;
        Take take;
        const char* want;  // the value taken, or a part of the error
    };
    const double inf = std::numeric_limits<double>::infinity();
    // An int is taken as a whole number or a real, but a real such as 6.0 is never a whole number;
    // a text can be taken as a text or a colour, and infinity is refused as a number.
    const Case cases[] = {
        {{{"bins", 6}}, whole, "6"},
        {{{"bins", 6}}, real, "6"},  // a whole number is a number too
        {{{"bins", std::vector<double>{0, 2, 4}}}, edges, "0,2,4"},
        {{{"bins", QStringList{"E", "N"}}}, texts, "E,N"},
        {{{"bins", "white"}}, text, "white"},
        {{{"bins", "white"}}, colour, "#ffffff"},
        {{{"bins", Qt::red}}, colour, "#ff0000"},
        {{{"bins", true}}, on, "on"},
        {{{"bins", 6.0}}, whole, "'bins' needs a whole number, not a real number"},
        {{{"bins", std::vector<double>{0, 2}}}, whole, "'bins' needs a whole number, not a list"},
        {{{"bins", 6}}, edges, "'bins' needs a list of numbers, not a number"},
        {{{"bins", true}}, real, "'bins' needs a number, not a switch"},
        {{{"bins", QStringList{"E"}}}, text, "'bins' needs a text, not a list of texts"},
        {{{"bins", "E"}}, texts, "'bins' needs a list of texts, not a text"},
        {{{"bins", 2}}, colour, "'bins' needs a colour, not a number"},
        {{{"bins", "blurple"}}, colour, "'bins': "},
        {{{"bins", inf}}, real, "'bins' needs a finite number"},
    };
    for (const Case& c : cases) {
        Options o = c.given;
        try {
            // A case either returns the wanted text exactly or throws an OptionError containing
            // it.
            EXPECT_EQ(c.take(o).toStdString(), c.want);
        } catch (const OptionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.want), std::string::npos) << e.what();
        }
        EXPECT_TRUE(o.empty()) << c.want;  // taken out either way
    }
}

namespace {
// A kind the plain Options bag does not hold, used to show a higher-level bag passing down what it
// can.
struct Palette {
    QString name;
};
}  // namespace
template <>
struct chart::OptionKind<Palette> {
    static constexpr const char* name = "a colour map";
};

TEST(OptionBag, AHigherLevelHandsItsLeftoversDown) {
    using UpperOptions = OptionBag<BasicOptionValue<Palette, const Axes*>>;
    UpperOptions upper{{"cmap", Palette{"jet"}}, {"bins", 6}, {"edgecolor", "white"}};
    // An int entry counts as held by int and by double, but not by a list of numbers.
    EXPECT_TRUE(upper.holds<int>({"bins"}));
    EXPECT_TRUE(upper.holds<double>({"bins"}));
    EXPECT_FALSE(upper.holds<std::vector<double>>({"bins"}));
    EXPECT_EQ(upper.take<Palette>({"cmap"})->name, "jet");
    EXPECT_EQ(upper.take<int>({"bins"}), 6);

    // Moving the upper bag hands its remaining entries to the lower one and leaves the upper
    // empty; the text names the receiver in errors.
    Options lower(std::move(upper), "a ring piece");
    EXPECT_TRUE(upper.empty());
    EXPECT_EQ(lower.take<QColor>({"edgecolor"}), QColor(Qt::white));
    EXPECT_TRUE(lower.empty());

    // Though edgecolor comes first and fits, the Palette entry cannot be handed down, and the
    // error names the property, its kind and the receiver.
    const UpperOptions unknown{{"edgecolor", "white"}, {"cmap", Palette{"jet"}}};
    try {
        Options(unknown, "a ring piece");
        FAIL() << "handed down a colour map";
    } catch (const OptionError& e) {
        EXPECT_STREQ(e.what(),
                     "Property 'cmap' holds a colour map, which a ring piece cannot take");
    }
}
