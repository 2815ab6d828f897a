#pragma once

#include <QSizeF>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "chart/artists/artist.h"

namespace chart {

/// Where a legend goes against the plot box.
enum class LegendLoc {
    Best,
    UpperRight,
    UpperLeft,
    LowerLeft,
    LowerRight,
    Right,
    CenterLeft,
    CenterRight,
    LowerCenter,
    UpperCenter,
    Center,
    /// Beside the plot box, on its right, centred on it: never over what the area draws.
    OutsideRight
};

/// Parses "best", "upper right", ..., "center", "outside right". Throws OptionError naming the
/// text.
LegendLoc parseLegendLoc(const QString& text);

/// Settings of a legend. Lengths are in font-size units of the entries, as legends usually do.
struct LegendSpec {
    LegendLoc loc = LegendLoc::Best;
    double borderPad = 0.4;  ///< gap between the plot box and the frame; may be negative
    QString title;  ///< label notation; empty = no title; wraps at blanks where it is wider
                    ///< than the entries and a third of the plot box
    std::optional<double> fontSizePt;       ///< entries; unset = theme's legend size
    std::optional<double> titleFontSizePt;  ///< unset = entry size
    bool frame = true;
    double frameAlpha = 0.8;  ///< opacity of the frame's white fill, 0 to 1
};

/// How a legend is set out where it goes: its entries' font size, its number of columns
/// (entries fill the first column top down, then the next) and how many entries it shows.
struct LegendFit {
    std::optional<double> sizePt;  ///< unset = the legend's own entry size
    int columns = 1;
    /// The first this many entries are shown and a last line says how many more there are;
    /// unset = every entry.
    std::optional<std::size_t> shown;
};

/// A box of entries, each a swatch drawn by its handle next to a label. Handles are artists of
/// the same plot area (not owned); any artist whose drawSwatch() draws can be one.
class Legend {
public:
    struct Entry {
        const Artist* handle;
        QString label;
    };
    Legend(std::vector<Entry> entries, LegendSpec legendSpec);

    /// Sets the entry font size, points (may be called any time after creation).
    void setFontSize(double pt) { m_spec.fontSizePt = pt; }
    void setTitle(const QString& title) { m_spec.title = title; }
    const LegendSpec& legendSpec() const { return m_spec; }
    const std::vector<Entry>& entries() const { return m_entries; }

    /// The device box the legend takes in plot area `ctx` (for "best", the location chosen
    /// against the `artists` it should hide least of).
    QRectF box(const DrawContext& ctx, const std::vector<const Artist*>& artists) const;
    void draw(QPainter& p, const DrawContext& ctx, const std::vector<const Artist*>& artists) const;
    /// Draws the legend set out as `fit` into the device box `b` (one that box() or boxAt()
    /// gave for the same fit).
    void drawAt(QPainter& p, const DrawContext& ctx, const QRectF& b,
                const LegendFit& fit = {}) const;
    /// The location the legend takes: its own, or for "best" the one hiding least of
    /// `artists` in `ctx`.
    LegendLoc placement(const DrawContext& ctx, const std::vector<const Artist*>& artists,
                        const LegendFit& fit = {}) const;

    /// The box at a fixed location (not Best).
    QRectF boxAt(LegendLoc loc, const DrawContext& ctx, const LegendFit& fit = {}) const;
    /// The device size of the legend set out as `fit`, frame included.
    QSizeF size(const DrawContext& ctx, const LegendFit& fit = {}) const;
    /// The gap between the plot box and the frame, device pixels (may be negative).
    double borderPadPx(const DrawContext& ctx, const LegendFit& fit = {}) const;
    /// The entry font size, points.
    double entrySizePt(const DrawContext& ctx) const;
    /// The last line of a legend that leaves out `count` entries: "… and 9,950 more".
    static QString moreLine(std::size_t count);
    /// The most entries a legend at `sizePt` could hold in `room` (device pixels), from the
    /// least height of a row and width of a column: an upper bound, found without measuring.
    double capacity(const DrawContext& ctx, double sizePt, QSizeF room) const;
    /// How many entries `fit` (one column) shows when the legend may be `maxHeightPx` high:
    /// unset when all fit; else the most that fit with the line saying how many more (0 when
    /// only that line fits). Measures only the entries it looks at.
    std::optional<std::size_t> shownWithin(const DrawContext& ctx, const LegendFit& fit,
                                           double maxHeightPx) const;

private:
    struct Grid;  // the entries' rows and columns
    Grid grid(const DrawContext& ctx, const LegendFit& fit) const;
    // The device sizes of the first `count` labels at `sizePt`: each label is measured once
    // for a size and dpi, however many layouts are tried and strips painted.
    std::vector<QSizeF> labelSizes(const DrawContext& ctx, double sizePt, std::size_t count) const;
    std::vector<Entry> m_entries;
    LegendSpec m_spec;
    struct Measured {
        double sizePt, dpi;
        QString family;
        FontWeight weight;
        std::vector<QSizeF> sizes;  // of the first labels, in entry order
    };
    mutable std::mutex m_measuredMutex;
    mutable std::vector<Measured> m_measured;  // the last few sizes and resolutions asked for
};

}  // namespace chart
