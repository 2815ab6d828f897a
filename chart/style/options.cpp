#include "chart/style/options.h"

#include <cmath>

#include "chart/errors.h"
#include "chart/style/color.h"

namespace chart {

namespace {

std::string kindName(const OptionValue& v) {
    switch (v.index()) {
        case 0:
            return "a number";
        case 1:
            return "a switch";
        case 2:
            return "a text";
        default:
            return "a colour";
    }
}

[[noreturn]] void wrongKind(const QString& name, const OptionValue& v, const char* wanted) {
    throw OptionError("Property '" + name.toStdString() + "' needs " + wanted + ", not " +
                      kindName(v));
}

}  // namespace

Options::Options(std::initializer_list<std::pair<const char*, OptionValue>> items) {
    for (const auto& [name, value] : items) set(QString::fromUtf8(name), value);
}

Options& Options::set(const QString& name, OptionValue value) {
    for (Item& it : m_items) {
        if (it.name == name) {
            it.value = std::move(value);
            return *this;
        }
    }
    m_items.push_back({name, std::move(value)});
    return *this;
}

Options& Options::setDefault(std::initializer_list<const char*> names, OptionValue value) {
    if (!has(names)) set(QString::fromUtf8(*names.begin()), std::move(value));
    return *this;
}

bool Options::has(std::initializer_list<const char*> names) const {
    for (const Item& it : m_items)
        for (const char* n : names)
            if (it.name == QLatin1String(n)) return true;
    return false;
}

std::vector<Options::Item>::iterator Options::find(std::initializer_list<const char*> names) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        for (const char* n : names)
            if (it->name == QLatin1String(n)) return it;
    return m_items.end();
}

std::optional<double> Options::takeNumber(std::initializer_list<const char*> names) {
    auto it = find(names);
    if (it == m_items.end()) return std::nullopt;
    const Item item = *it;
    m_items.erase(it);
    if (const double* d = std::get_if<double>(&item.value)) {
        if (!std::isfinite(*d))
            throw OptionError("Property '" + item.name.toStdString() + "' needs a finite number");
        return *d;
    }
    wrongKind(item.name, item.value, "a number");
}

std::optional<QString> Options::takeText(std::initializer_list<const char*> names) {
    auto it = find(names);
    if (it == m_items.end()) return std::nullopt;
    const Item item = *it;
    m_items.erase(it);
    if (const QString* s = std::get_if<QString>(&item.value)) return *s;
    wrongKind(item.name, item.value, "a text");
}

std::optional<QColor> Options::takeColor(std::initializer_list<const char*> names) {
    auto it = find(names);
    if (it == m_items.end()) return std::nullopt;
    const Item item = *it;
    m_items.erase(it);
    if (const QColor* c = std::get_if<QColor>(&item.value)) {
        if (!c->isValid())
            throw OptionError("Property '" + item.name.toStdString() + "' holds an invalid colour");
        return *c;
    }
    if (const QString* s = std::get_if<QString>(&item.value)) {
        try {
            return parseColor(*s);
        } catch (const OptionError& e) {
            throw OptionError("Property '" + item.name.toStdString() + "': " + e.what());
        }
    }
    wrongKind(item.name, item.value, "a colour");
}

std::optional<bool> Options::takeBool(std::initializer_list<const char*> names) {
    auto it = find(names);
    if (it == m_items.end()) return std::nullopt;
    const Item item = *it;
    m_items.erase(it);
    if (const bool* b = std::get_if<bool>(&item.value)) return *b;
    wrongKind(item.name, item.value, "a switch");
}

void Options::expectEmpty(const char* what) const {
    if (!m_items.empty())
        throw OptionError("Unknown property '" + m_items.front().name.toStdString() + "' for " +
                          what);
}

}  // namespace chart
