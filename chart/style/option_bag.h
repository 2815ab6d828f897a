#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "chart/errors.h"
#include "chart/style/color.h"

namespace chart {

/// The kind of an option value as a message names it ("a colour"). A level that adds value
/// types of its own specialises this for them.
template <class T>
struct OptionKind {
    static constexpr const char* name = "a value of another kind";
};
template <>
struct OptionKind<bool> {
    static constexpr const char* name = "a switch";
};
template <>
struct OptionKind<int> {
    static constexpr const char* name = "a whole number";
};
template <>
struct OptionKind<double> {
    static constexpr const char* name = "a number";
};
template <>
struct OptionKind<QString> {
    static constexpr const char* name = "a text";
};
template <>
struct OptionKind<QColor> {
    static constexpr const char* name = "a colour";
};
template <>
struct OptionKind<std::vector<double>> {
    static constexpr const char* name = "a list of numbers";
};
template <>
struct OptionKind<QStringList> {
    static constexpr const char* name = "a list of texts";
};

namespace detail {

// Whether a value given as T is stored as E: the same type, or a pointer to a derived class
// given for a pointer to its base.
template <class T, class E>
constexpr bool storesAs() {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, E>)
        return true;
    else if constexpr (std::is_pointer_v<D> && std::is_pointer_v<E>)
        return std::is_convertible_v<D, E>;
    else
        return false;
}

template <class T, class... Es>
struct StoredAs {
    using type = void;
};
template <class T, class E, class... Es>
struct StoredAs<T, E, Es...> {
    using type = std::conditional_t<storesAs<T, E>(), E, typename StoredAs<T, Es...>::type>;
};

template <class T, class Variant>
struct IsAlternative;
template <class T, class... Ts>
struct IsAlternative<T, std::variant<Ts...>> : std::disjunction<std::is_same<T, Ts>...> {};

// How the value that is held is named in a message. A whole number given where a colour or a
// text is wanted is simply "a number"; only where a whole number is wanted does a real one
// count as a different kind.
template <class Variant>
const char* heldKind(const Variant& v) {
    return std::visit(
        [](const auto& x) -> const char* {
            using U = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<U, int>)
                return "a number";
            else if constexpr (std::is_same_v<U, double>)
                return "a real number";
            else
                return OptionKind<U>::name;
        },
        v);
}

[[noreturn]] void throwWrongKind(const QString& name, const char* wanted, const char* held);
[[noreturn]] void throwNotFinite(const QString& name);
[[noreturn]] void throwInvalidColour(const QString& name);
[[noreturn]] void throwBadColourText(const QString& name, const char* why);
[[noreturn]] void throwCannotHandDown(const QString& name, const char* held, const char* to);

}  // namespace detail

/// A value of a named option: a switch, a whole number (an `int` stays one), a real number, a
/// text, a colour, a list of numbers or a list of texts, or one of the `Extra` types a higher
/// level adds (a pointer to a derived class is kept as the `Extra` base pointer it fits).
template <class... Extra>
class BasicOptionValue : public std::variant<bool, int, double, QString, QColor,
                                             std::vector<double>, QStringList, Extra...> {
public:
    using Base = std::variant<bool, int, double, QString, QColor, std::vector<double>, QStringList,
                              Extra...>;

    BasicOptionValue(bool v) : Base(std::in_place_type<bool>, v) {}
    BasicOptionValue(int v) : Base(std::in_place_type<int>, v) {}
    BasicOptionValue(double v) : Base(std::in_place_type<double>, v) {}
    BasicOptionValue(const char* v) : Base(std::in_place_type<QString>, QString::fromUtf8(v)) {}
    BasicOptionValue(const std::string& v)
        : Base(std::in_place_type<QString>, QString::fromStdString(v)) {}
    BasicOptionValue(QString v) : Base(std::in_place_type<QString>, std::move(v)) {}
    BasicOptionValue(QColor v) : Base(std::in_place_type<QColor>, v) {}
    BasicOptionValue(Qt::GlobalColor v) : Base(std::in_place_type<QColor>, QColor(v)) {}
    BasicOptionValue(std::vector<double> v)
        : Base(std::in_place_type<std::vector<double>>, std::move(v)) {}
    BasicOptionValue(QStringList v) : Base(std::in_place_type<QStringList>, std::move(v)) {}
    template <class T, class E = typename detail::StoredAs<T, Extra...>::type,
              class = std::enable_if_t<!std::is_void_v<E>>>
    BasicOptionValue(T&& v) : Base(std::in_place_type<E>, std::forward<T>(v)) {}
    /// The value stored as `U`, which must be one of the alternatives.
    template <class U>
    BasicOptionValue(std::in_place_type_t<U> t, U&& v) : Base(t, std::forward<U>(v)) {}
};

/// Named options, in the order given. Each level take()s the names it knows and hands the
/// rest on; whatever is left where nobody else would take it is an error naming the first
/// leftover (expectEmpty). `Value` is a BasicOptionValue: the level's set of value types.
template <class Value>
class OptionBag {
public:
    using value_type = Value;
    struct Item {
        QString name;
        Value value;
    };

    OptionBag() = default;
    OptionBag(std::initializer_list<std::pair<const char*, Value>> items) {
        for (const auto& [name, value] : items) set(QString::fromUtf8(name), value);
    }

    /// Takes over every option of a bag of another level, in order: the leftovers of a higher
    /// level handed down to `to` (what this bag is for, named in the message). Throws
    /// OptionError naming the first option whose value this bag cannot hold.
    template <class OtherValue>
    OptionBag(const OptionBag<OtherValue>& other, const char* to) {
        for (const auto& item : other.m_items) push(item.name, item.value, to);
    }
    template <class OtherValue>
    OptionBag(OptionBag<OtherValue>&& other, const char* to) {
        for (auto& item : other.m_items) push(item.name, std::move(item.value), to);
        other.m_items.clear();
    }

    /// Adds or replaces an option.
    OptionBag& set(const QString& name, Value value) {
        for (Item& it : m_items) {
            if (it.name == name) {
                it.value = std::move(value);
                return *this;
            }
        }
        m_items.push_back({name, std::move(value)});
        return *this;
    }
    /// Adds the option under the first of `names` only when no option of any of them is given.
    OptionBag& setDefault(std::initializer_list<const char*> names, Value value) {
        if (!has(names)) set(QString::fromUtf8(*names.begin()), std::move(value));
        return *this;
    }

    bool has(std::initializer_list<const char*> names) const {
        return findIn(m_items, names) != m_items.end();
    }
    /// Whether the first given option of `names` is there and take<T> would accept its kind
    /// (for an option that means different things by kind: a count or a list of edges).
    template <class T>
    bool holds(std::initializer_list<const char*> names) const;

    bool empty() const { return m_items.empty(); }
    const std::vector<Item>& items() const { return m_items; }

    /// Removes and returns the first given option of `names` (none when none is given).
    /// `T` is one of the value types, taken as stored, except that a `double` also takes a
    /// whole number (and must be finite), and a QColor also takes a text that parseColor()
    /// reads (and must be valid). Throws OptionError naming the option for any other kind.
    template <class T>
    std::optional<T> take(std::initializer_list<const char*> names);

    /// Throws OptionError "Unknown property 'x' for <what>" when any option is left.
    void expectEmpty(const char* what) const {
        if (!m_items.empty())
            throw OptionError("Unknown property '" + m_items.front().name.toStdString() + "' for " +
                              what);
    }

private:
    template <class>
    friend class OptionBag;

    // The value `v` of option `name` as a T (see take); throws OptionError naming it.
    template <class T>
    static T convert(const QString& name, typename Value::Base& v);

    template <class Items>
    static auto findIn(Items& items, std::initializer_list<const char*> names) {
        auto it = items.begin();
        for (; it != items.end(); ++it)
            for (const char* n : names)
                if (it->name == QLatin1String(n)) return it;
        return it;
    }

    // Appends a value of another level's value type as one of this level's.
    template <class OtherValue>
    void push(const QString& name, OtherValue&& value, const char* to) {
        using OtherBase = typename std::decay_t<OtherValue>::Base;
        auto append = [&](auto&& x) {
            using U = std::decay_t<decltype(x)>;
            if constexpr (detail::IsAlternative<U, typename Value::Base>::value)
                m_items.push_back(
                    {name, Value(std::in_place_type<U>, U(std::forward<decltype(x)>(x)))});
            else
                detail::throwCannotHandDown(name, OptionKind<U>::name, to);
        };
        if constexpr (std::is_lvalue_reference_v<OtherValue>)
            std::visit(append, static_cast<const OtherBase&>(value));
        else
            std::visit(append, static_cast<OtherBase&&>(value));
    }

    std::vector<Item> m_items;
};

template <class Value>
template <class T>
bool OptionBag<Value>::holds(std::initializer_list<const char*> names) const {
    const auto it = findIn(m_items, names);
    if (it == m_items.end()) return false;
    const auto& v = static_cast<const typename Value::Base&>(it->value);
    if constexpr (std::is_same_v<T, double>)
        return std::holds_alternative<double>(v) || std::holds_alternative<int>(v);
    else if constexpr (std::is_same_v<T, QColor>)
        return std::holds_alternative<QColor>(v) || std::holds_alternative<QString>(v);
    else
        return std::holds_alternative<T>(v);
}

template <class Value>
template <class T>
std::optional<T> OptionBag<Value>::take(std::initializer_list<const char*> names) {
    static_assert(detail::IsAlternative<T, typename Value::Base>::value,
                  "take<T>: T is not one of this bag's value types");
    const auto it = findIn(m_items, names);
    if (it == m_items.end()) return std::nullopt;
    std::optional<T> out;
    try {
        out = convert<T>(it->name, static_cast<typename Value::Base&>(it->value));
    } catch (...) {
        m_items.erase(it);  // taken either way: a wrong value is not left behind
        throw;
    }
    m_items.erase(it);
    return out;
}

template <class Value>
template <class T>
T OptionBag<Value>::convert(const QString& name, typename Value::Base& v) {
    if constexpr (std::is_same_v<T, double>) {
        double d = 0;
        if (const double* p = std::get_if<double>(&v))
            d = *p;
        else if (const int* i = std::get_if<int>(&v))
            d = *i;
        else
            detail::throwWrongKind(name, OptionKind<T>::name, detail::heldKind(v));
        if (!std::isfinite(d)) detail::throwNotFinite(name);
        return d;
    } else if constexpr (std::is_same_v<T, QColor>) {
        if (const QColor* c = std::get_if<QColor>(&v)) {
            if (!c->isValid()) detail::throwInvalidColour(name);
            return *c;
        }
        if (const QString* s = std::get_if<QString>(&v)) {
            try {
                return parseColor(*s);
            } catch (const OptionError& e) {
                detail::throwBadColourText(name, e.what());
            }
        }
        detail::throwWrongKind(name, OptionKind<T>::name, detail::heldKind(v));
    } else {
        if (T* p = std::get_if<T>(&v)) return std::move(*p);
        detail::throwWrongKind(name, OptionKind<T>::name, detail::heldKind(v));
    }
}

}  // namespace chart
