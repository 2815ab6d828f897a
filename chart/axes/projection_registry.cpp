/*
 * Keeps a table from projection names to factories that make plot areas, starting with "polar" and
 * "rectilinear", both of which throw on any option given. Every read or write of the table holds
 * its mutex; makeAxes copies the factory out under the lock and calls it after releasing it.
 */
#include "chart/axes/projection_registry.h"

#include <map>
#include <mutex>

#include "chart/axes/cartesian_axes.h"
#include "chart/axes/polar_axes.h"
#include "chart/errors.h"

namespace chart {
namespace {

struct Registry {
    Registry();
    std::mutex mutex;
    std::map<QString, AxesFactory> factories;
};

Registry::Registry() {
    factories[QStringLiteral("polar")] = [](QRectF rect, Options& o) -> std::unique_ptr<Axes> {
        o.expectEmpty("a polar plot area");
        return std::make_unique<PolarAxes>(rect);
    };
    factories[QStringLiteral("rectilinear")] = [](QRectF rect,
                                                  Options& o) -> std::unique_ptr<Axes> {
        o.expectEmpty("a Cartesian plot area");
        return std::make_unique<CartesianAxes>(rect);
    };
}

Registry& registry() {
    // Built on first use; C++ makes this initialisation happen once even across threads.
    static Registry r;
    return r;
}

}  // namespace

namespace detail {
void throwWrongProjectionClass(const QString& name) {
    throw OptionError("Projection '" + name.toStdString() + "' makes another kind of plot area");
}
}  // namespace detail

void registerProjection(const QString& name, AxesFactory factory) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // An existing name, built-in ones included, is never replaced; the duplicate throws instead.
    if (!r.factories.emplace(name, std::move(factory)).second)
        throw OptionError("Projection '" + name.toStdString() + "' is already registered");
}

bool hasProjection(const QString& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.factories.count(name) > 0;
}

QStringList projectionNames() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    QStringList out;
    // The map keeps names sorted, so the list comes out in QString order.
    for (const auto& [name, f] : r.factories) out << name;
    return out;
}

std::unique_ptr<Axes> makeAxes(const QString& name, QRectF rect, Options options) {
    AxesFactory factory;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        const auto it = r.factories.find(name);
        if (it == r.factories.end())
            throw OptionError("Unknown projection '" + name.toStdString() + "'");
        factory = it->second;  // called unlocked: a factory may consult the registry
    }
    // The options go to the factory as a modifiable reference so that it can consume and check
    // them.
    std::unique_ptr<Axes> made = factory(rect, options);
    // A factory that returns null is reported as an error instead of handing back an empty
    // pointer.
    if (!made) throw OptionError("Projection '" + name.toStdString() + "' made no plot area");
    return made;
}

}  // namespace chart
