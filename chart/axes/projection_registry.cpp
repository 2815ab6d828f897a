#include "chart/axes/projection_registry.h"

#include "chart/axes/cartesian_axes.h"
#include "chart/axes/polar_axes.h"
#include "chart/errors.h"
#include "chart/figure.h"

#include <map>
#include <mutex>

namespace chart {
namespace {

struct Registry {
    Registry();
    std::mutex mutex;
    std::map<QString, AxesFactory> factories;
};

Registry::Registry()
{
    factories[QStringLiteral("polar")] = [](QRectF rect, Options& o) -> std::unique_ptr<Axes> {
        o.expectEmpty("a polar plot area");
        return std::make_unique<PolarAxes>(rect);
    };
    factories[QStringLiteral("rectilinear")] = [](QRectF rect, Options& o) -> std::unique_ptr<Axes> {
        o.expectEmpty("a Cartesian plot area");
        return std::make_unique<CartesianAxes>(rect);
    };
}

Registry& registry()
{
    static Registry r;
    return r;
}

}  // namespace

void registerProjection(const QString& name, AxesFactory factory)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.factories[name] = std::move(factory);
}

bool hasProjection(const QString& name)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.factories.count(name) > 0;
}

QStringList projectionNames()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    QStringList out;
    for (const auto& [name, f] : r.factories)
        out << name;
    return out;
}

std::unique_ptr<Axes> makeAxes(const QString& name, QRectF rect, Options options)
{
    AxesFactory factory;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        const auto it = r.factories.find(name);
        if (it == r.factories.end())
            throw OptionError("Unknown projection '" + name.toStdString() + "'");
        factory = it->second;  // called unlocked: a factory may consult the registry
    }
    return factory(rect, options);
}

Axes& addAxes(Figure& fig, const QString& name, QRectF rect, Options options)
{
    return fig.addAxes(makeAxes(name, rect, std::move(options)));
}

}  // namespace chart
