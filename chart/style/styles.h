#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "chart/style/options.h"

namespace chart {

enum class Dash { Solid, Dashed, DashDot, Dotted, None };
enum class Marker { None, Circle, Point, Square, Diamond, TriangleUp, TriangleDown, Plus, Cross };
enum class FontWeight { Normal, Bold };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Baseline, Bottom };

/// How a line and its markers look; unset values take the theme's or the series cycle's.
struct LineStyle {
    std::optional<QColor> color;
    std::optional<double> widthPt;
    Dash dash = Dash::Solid;
    bool dashGiven = false;  ///< the dash was asked for, so no automatic pattern replaces it
    Marker marker = Marker::None;
    std::optional<double> markerSizePt;  ///< marker diameter in points
    std::optional<QColor> markerFace;
    std::optional<QColor> markerEdge;
    double alpha = 1.0;
};

/// How a filled shape looks. No edge colour means no edge line.
struct PatchStyle {
    std::optional<QColor> face;
    std::optional<QColor> edge;
    double edgeWidthPt = 1.0;
    Dash dash = Dash::Solid;
    double alpha = 1.0;
};

/// How a text looks; unset size and weight take the theme's for its role.
struct TextStyle {
    std::optional<double> sizePt;
    std::optional<FontWeight> weight;
    QColor color = Qt::black;
    double rotationDeg = 0.0;  ///< counter-clockwise
    HAlign halign = HAlign::Center;
    VAlign valign = VAlign::Baseline;
    /// A band of this colour around the glyphs, under them, so that the text reads over
    /// anything drawn before it; none when unset.
    std::optional<QColor> halo;
};

/// A text style of `sizePt` points and `weight` (unset = the default weight), other fields default.
TextStyle textStyle(double sizePt, std::optional<FontWeight> weight = std::nullopt);

/// Parses a line style text: "-", "--", "-.", ":", "none"/"" (and the names "solid",
/// "dashed", "dashdot", "dotted"). Throws OptionError for anything else.
Dash parseDash(const QString& text);
/// The dash pattern of the i-th automatic series: one per round of ten (solid, dashed,
/// dash-dot, dotted), so that together with seriesColor() 40 lines all look different.
Dash seriesDash(int i);

/// Parses a marker text: "o", ".", "s", "D", "^", "v", "+", "x", "none"/"". Throws OptionError.
Marker parseMarker(const QString& text);
/// Parses "normal"/"bold" (and the numbers 400/700). Throws OptionError.
FontWeight parseWeight(const QString& text);

/// Takes color, linewidth, linestyle, marker, markersize, markerfacecolor, markeredgecolor,
/// alpha out of `o`. Throws OptionError for a value of the wrong kind.
LineStyle lineStyleFrom(Options& o);
/// Takes facecolor, edgecolor, color (sets the face), linewidth, linestyle, alpha out of `o`.
PatchStyle patchStyleFrom(Options& o);
/// Takes fontsize, fontweight, color, rotation, ha, va, halo (a colour) out of `o`.
TextStyle textStyleFrom(Options& o);

/// Read-only drawing defaults, fixed for one drawing.
struct Theme {
    QString fontFamily = QStringLiteral("DejaVu Sans");
    FontWeight weight = FontWeight::Normal;  ///< default text weight
    double tickLabelSizePt = 10.0;
    double axisLabelSizePt = 10.0;
    double titleSizePt = 12.0;
    double legendSizePt = 10.0;
    double lineWidthPt = 1.5;
    double markerSizePt = 6.0;
    double frameWidthPt = 0.8;
    double majorTickLenPt = 3.5;
    double minorTickLenPt = 2.0;
    double majorTickWidthPt = 0.8;
    double minorTickWidthPt = 0.6;
    double tickPadPt = 3.5;
    double labelPadPt = 4.0;
    double titlePadPt = 6.0;
    QColor gridColor = QColor(0xb0, 0xb0, 0xb0);
    QColor textColor = Qt::black;
    QColor frameColor = Qt::black;  ///< the frame of a plot area (box or rim)
    QColor faceColor = Qt::white;   ///< the inside of a plot area that paints its own face

    /// The defaults with the process-wide default weight.
    static Theme current();
};

/// Sets the process-wide default text weight (the program sets bold at start-up). Thread-safe.
void setDefaultFontWeight(FontWeight w);
FontWeight defaultFontWeight();

}  // namespace chart
