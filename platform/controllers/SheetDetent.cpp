/*
 * Builds sheet detents and turns each into a height for a given container: medium gives half of
 * the maximum, large the maximum, and a custom one whatever its resolver returns.
 */
#include "platform/controllers/SheetDetent.h"

#include <algorithm>
#include <atomic>

namespace velomi {

SheetDetent::SheetDetent(QString identifier, Resolver resolver)
    : m_identifier(std::move(identifier))
    , m_resolver(std::move(resolver))
{
}

QString SheetDetent::mediumIdentifier()
{
    return QStringLiteral("medium");
}
QString SheetDetent::largeIdentifier()
{
    return QStringLiteral("large");
}

SheetDetent SheetDetent::medium()
{
    return { mediumIdentifier(),
        [](const SheetDetentResolutionContext& c) { return c.maximumDetentValue * 0.5; } };
}

SheetDetent SheetDetent::large()
{
    return { largeIdentifier(), [](const SheetDetentResolutionContext& c) { return c.maximumDetentValue; } };
}

SheetDetent SheetDetent::custom(std::optional<QString> identifier, Resolver resolver)
{
    // Atomic and shared by every call, so each unnamed custom detent gets its own number: the
    // first is custom.1, the next custom.2.
    static std::atomic<int> counter { 0 };
    QString id = identifier ? *identifier : QStringLiteral("custom.%1").arg(++counter);
    return { std::move(id), std::move(resolver) };
}

std::optional<double> SheetDetent::resolvedValue(const SheetDetentResolutionContext& context) const
{
    if (!m_resolver)
        return std::nullopt;
    auto value = m_resolver(context);
    if (!value)
        return std::nullopt;
    // A result of 150 with a maximum of 100 becomes 100, and a negative one becomes 0. A negative
    // maximum counts as 0, which keeps the clamp's bounds ordered.
    return std::clamp(*value, 0.0, std::max(0.0, context.maximumDetentValue));
}

} // namespace velomi
