#include "kit/AppImages.h"

#include "platform/foundation/Bundle.h"
#include "resources/VelomiResources.h"

#include <mutex>

namespace velomi {

std::optional<Image> appImageNamed(const QString& name)
{
    // The resources live in a static library: register them before the first lookup.
    static std::once_flag registered;
    std::call_once(registered, [] { initResources(); });
    const auto path = Bundle::main().resourcePath(name, QStringLiteral("png"), QStringLiteral("images"));
    if (!path)
        return std::nullopt;
    return Image::fromFile(*path);
}

} // namespace velomi
