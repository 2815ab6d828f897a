/*
 * Tests how label text with dollar-delimited math is split into runs of plain, subscript and
 * superscript text, and how TextLayout measures and places such labels. The first test turns each
 * parsed run list into one bracketed string, so a whole result compares in one step. The other two
 * build layouts at a fixed font, size and dpi and compare their metrics and boxes.
 */
#include "chart/text/math_text.h"

#include <gtest/gtest.h>

#include "chart/text/text_layout.h"

using namespace chart;

namespace {
// Writes each run as its text in brackets, with _ before a subscript and ^ before a superscript,
// so the runs of "PM$_{10}$" read "[PM]_[10]"; an empty list gives an empty string.
std::string show(const std::vector<TextRun>& runs) {
    std::string s;
    for (const TextRun& r : runs) {
        s += r.script == Script::Sub ? "_[" : r.script == Script::Sup ? "^[" : "[";
        s += r.text.toStdString() + "]";
    }
    return s;
}
}  // namespace

TEST(MathText, ParsesTheLabelNotationIntoRuns) {
    struct Case {
        const char* in;
        const char* runs;
    };
    // Plain pieces next to each other are expected to merge into one run, so "$x_2$ and $y^{10}$"
    // gives "[ and y]" between its two scripts.
    const Case cases[] = {
        {"", ""},
        {"plain text", "[plain text]"},
        {"PM$\\mathregular{_{10}}$", "[PM]_[10]"},
        {"PM$\\mathregular{_{2.5}}$ (µg/m$\\mathregular{^{3}}$)", "[PM]_[2.5][ (µg/m]^[3][)]"},
        {"Temperature ($\\degree$C)", "[Temperature (°C)]"},
        {"NO$\\mathregular{_{x}}$", "[NO]_[x]"},
        {"$x_2$ and $y^{10}$", "[x]_[2][ and y]^[10]"},
        {"costs $5", "[costs $5]"},  // unpaired: as written
        {"$a$ $5", "[a $5]"},
        {"$$", ""},
        {"$\\mathregular{_{2}$", "_[2]"},  // unbalanced brace: to the end
        {"$\\unknown$", "[\\unknown]"},
        {"$_$", "[_]"},
        {"$\\$", "[\\]"},       // a lone backslash in math
        {"$_{^{3}}$", "_[3]"},  // nested scripts keep the outer one
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(parseMathText(QString::fromUtf8(c.in))), c.runs) << c.in;

    // As plain text: scripts on the line, lines joined by blanks.
    EXPECT_EQ(
        plainText(QString::fromUtf8("PM$\\mathregular{_{2.5}}$ (µg/m$\\mathregular{^{3}}$)\nat "
                                    "$5 \\degree")),
        QString::fromUtf8("PM2.5 (µg/m3) at $5 \\degree"));

    // Groups nested as deep as a long text goes, closed or not.
    const QString deep = QString("_{").repeated(200000) + "x";
    // Two hundred thousand nested groups test depth: x keeps only the outer subscript, and y is
    // plain again once every brace has closed.
    EXPECT_EQ(show(parseMathText("$" + deep + QString("}").repeated(200000) + "y$")), "_[x][y]");
    // The same depth with no closing braces: the subscript runs to the end of the math, leaving
    // only _[x].
    EXPECT_EQ(show(parseMathText("$" + deep + "$")), "_[x]");
}

TEST(TextLayout, ScriptsWidenTheBoxAndSizeFollowsTheDpi) {
    const TextLayout plain("PM", 10, FontWeight::Normal, "DejaVu Sans", 100);
    const TextLayout sub("PM$_{2.5}$", 10, FontWeight::Normal, "DejaVu Sans", 100);
    const TextLayout sup("m$^{3}$", 10, FontWeight::Normal, "DejaVu Sans", 100);
    const TextLayout m("m", 10, FontWeight::Normal, "DejaVu Sans", 100);
    EXPECT_GT(sub.width(), plain.width());
    EXPECT_GT(sub.descent(), plain.descent());
    EXPECT_GT(sup.ascent(), m.ascent());
    const TextLayout big("PM", 10, FontWeight::Normal, "DejaVu Sans", 300);
    // Size is in points, so going from 100 to 300 dpi should make the box about three times as
    // wide.
    EXPECT_NEAR(big.width() / plain.width(), 3.0, 0.1);
    // 10 pt at 72 dpi is about 10 px of font height
    const TextLayout at72("M", 10, FontWeight::Normal, "DejaVu Sans", 72);
    EXPECT_NEAR(at72.height(), 11.6, 1.5);
    EXPECT_TRUE(TextLayout("", 10, FontWeight::Normal, "DejaVu Sans", 100).empty());
}

TEST(TextLayout, AlignmentAndRotationPlaceTheBox) {
    const TextLayout t("Label", 12, FontWeight::Bold, "DejaVu Sans", 100);
    TextStyle s;
    s.halign = HAlign::Right;
    s.valign = VAlign::Top;
    // Right and top alignment put the box's right and top edges on the anchor at (100, 50).
    const QRectF r = t.extent(QPointF(100, 50), s);
    EXPECT_NEAR(r.right(), 100, 1e-9);
    EXPECT_NEAR(r.top(), 50, 1e-9);
    s.rotationDeg = 90;
    s.halign = HAlign::Center;
    s.valign = VAlign::Center;
    const QRectF v = t.extent(QPointF(100, 50), s);
    // At 90 degrees the box's width and height swap, and centring keeps its x centre on the
    // anchor.
    EXPECT_NEAR(v.width(), t.height(), 1e-6);
    EXPECT_NEAR(v.height(), t.width(), 1e-6);
    EXPECT_NEAR(v.center().x(), 100, 1e-6);
}
