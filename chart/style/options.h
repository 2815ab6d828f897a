#pragma once

#include <QColor>
#include <QString>
#include <initializer_list>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace chart {

/// Option names: the only place where these literals are written.
namespace opt {
inline constexpr const char* alpha = "alpha";
inline constexpr const char* color = "color";
inline constexpr const char* c = "c";
inline constexpr const char* facecolor = "facecolor";
inline constexpr const char* fc = "fc";
inline constexpr const char* edgecolor = "edgecolor";
inline constexpr const char* ec = "ec";
inline constexpr const char* linewidth = "linewidth";
inline constexpr const char* lw = "lw";
inline constexpr const char* linestyle = "linestyle";
inline constexpr const char* ls = "ls";
inline constexpr const char* marker = "marker";
inline constexpr const char* markersize = "markersize";
inline constexpr const char* ms = "ms";
inline constexpr const char* markerfacecolor = "markerfacecolor";
inline constexpr const char* markeredgecolor = "markeredgecolor";
inline constexpr const char* label = "label";
inline constexpr const char* zorder = "zorder";
inline constexpr const char* fontsize = "fontsize";
inline constexpr const char* fontweight = "fontweight";
inline constexpr const char* rotation = "rotation";
inline constexpr const char* ha = "ha";
inline constexpr const char* va = "va";
inline constexpr const char* s = "s";  ///< scatter marker size, points squared
}  // namespace opt

/// One option value: a number, a switch, a text or a colour.
class OptionValue : public std::variant<double, bool, QString, QColor> {
public:
    using Base = std::variant<double, bool, QString, QColor>;
    OptionValue(double v) : Base(v) {}
    OptionValue(int v) : Base(static_cast<double>(v)) {}
    OptionValue(bool v) : Base(v) {}
    OptionValue(const char* v) : Base(QString::fromUtf8(v)) {}
    OptionValue(const QString& v) : Base(v) {}
    OptionValue(const QColor& v) : Base(v) {}
    OptionValue(Qt::GlobalColor v) : Base(QColor(v)) {}
};

/// Drawing properties given by name. Each level take()s the names it knows; whatever is left
/// when an artist is built is an error (OptionError naming the first unknown name).
class Options {
public:
    struct Item {
        QString name;
        OptionValue value;
    };

    Options() = default;
    Options(std::initializer_list<std::pair<const char*, OptionValue>> items);

    /// Adds or replaces an option.
    Options& set(const QString& name, OptionValue value);
    /// Adds the option only when no option of any of `names` is present.
    Options& setDefault(std::initializer_list<const char*> names, OptionValue value);

    bool has(std::initializer_list<const char*> names) const;
    bool empty() const { return m_items.empty(); }
    const std::vector<Item>& items() const { return m_items; }

    /// Removes and returns the first option of `names` as a number (an integer or real).
    /// Throws OptionError naming the option when it holds another kind of value.
    std::optional<double> takeNumber(std::initializer_list<const char*> names);
    /// As takeNumber, for a text.
    std::optional<QString> takeText(std::initializer_list<const char*> names);
    /// As takeNumber, for a colour: a QColor, or a text that parseColor() accepts.
    /// Throws OptionError naming the option for a bad colour text.
    std::optional<QColor> takeColor(std::initializer_list<const char*> names);
    /// As takeNumber, for a switch.
    std::optional<bool> takeBool(std::initializer_list<const char*> names);

    /// Throws OptionError "Unknown property 'x' for <what>" when any option is left.
    void expectEmpty(const char* what) const;

private:
    std::vector<Item>::iterator find(std::initializer_list<const char*> names);
    std::vector<Item> m_items;
};

}  // namespace chart
