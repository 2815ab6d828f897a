#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "chart/axes/axes.h"
#include "chart/style/options.h"
#include "chart/style/styles.h"

namespace chart {

/// How one plot kind reads its options: its name in messages, its typed style, its default
/// drawing order and whether it takes a legend label.
template <class Style>
struct ItemKind {
    const char* what;  ///< named by the leftover error: "Unknown property 'x' for <what>"
    Style (*styleFrom)(Options&);
    double defaultZ;
    bool labelled = true;
};

/// The options of one plot item, taken out and checked.
template <class Style>
struct ItemSpec {
    QString label;
    double zOrder;
    Style style;
};

namespace detail {
inline bool colourIsSet(const LineStyle& s) {
    return s.color.has_value();
}
inline bool colourIsSet(const PatchStyle& s) {
    return s.face.has_value();
}
inline bool colourIsSet(const TextStyle&) {
    return true;
}
template <class A, class = void>
struct TakesAutoDash : std::false_type {};
template <class A>
struct TakesAutoDash<A, std::void_t<decltype(std::declval<A&>().setAutoDash(Dash()))>>
    : std::true_type {};
template <class A, class = void>
struct TakesAutoColour : std::false_type {};
template <class A>
struct TakesAutoColour<A, std::void_t<decltype(std::declval<A&>().setAutoColor(QColor()))>>
    : std::true_type {};
}  // namespace detail

/// The shared first step of every plot kind: takes "label" (when the kind is labelled),
/// "zorder" and the style out of `o`, then throws OptionError naming the first option left.
template <class Style>
ItemSpec<Style> takeItem(Options& o, const ItemKind<Style>& kind) {
    std::optional<QString> label;
    if (kind.labelled) label = o.take<QString>({opt::label});
    const std::optional<double> z = o.take<double>({opt::zorder});
    Style style = kind.styleFrom(o);
    o.expectEmpty(kind.what);
    return {label.value_or(QString()), z.value_or(kind.defaultZ), std::move(style)};
}

/// The shared last step: gives `artist` the label and drawing order of `taken` and, when the
/// style leaves its colour automatic, the area's next series colour (and for lines the dash
/// pattern of that series, unless one was asked for); adds it to `ax`, which owns it.
template <class A, class Style>
A& addItem(Axes& ax, std::unique_ptr<A> artist, const ItemSpec<Style>& taken) {
    artist->zOrder = taken.zOrder;
    artist->label = taken.label;
    if constexpr (detail::TakesAutoColour<A>::value)
        if (!detail::colourIsSet(taken.style)) {
            const int series = ax.nextSeries();
            artist->setAutoColor(seriesColor(series));
            if constexpr (detail::TakesAutoDash<A>::value) artist->setAutoDash(seriesDash(series));
        }
    return ax.add(std::move(artist));
}

/// Both steps for a kind that makes one artist: options taken and checked, then `make(style)`
/// builds the artist (and may throw: nothing is added then), which is labelled, ordered,
/// coloured and added.
template <class Style, class Make>
auto plotItem(Axes& ax, Options& o, const ItemKind<Style>& kind, Make&& make)
    -> decltype(*make(std::declval<const Style&>())) {
    const ItemSpec<Style> taken = takeItem(o, kind);
    return addItem(ax, make(taken.style), taken);
}

/// The kinds that Cartesian and polar areas share.
inline const ItemKind<LineStyle> kLineItem{"a line", lineStyleFrom, 2.0};
inline const ItemKind<PatchStyle> kRectangleItem{"a rectangle", patchStyleFrom, 1.0};
inline const ItemKind<PatchStyle> kPolygonItem{"a polygon", patchStyleFrom, 1.0};

/// Turns a scatter's "s" (marker area, points squared) into "markersize". Throws OptionError
/// for a negative area.
void markerAreaToSize(Options& o);

}  // namespace chart
