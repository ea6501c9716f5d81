#pragma once

#include "platform/graphics/Image.h"

#include <QString>
#include <optional>

namespace velomi {

// An image of the app's bundle by name ("velomi-icon-512" is images/velomi-icon-512.png), or
// nothing when the bundle has no such image.
[[nodiscard]] std::optional<Image> appImageNamed(const QString& name);

} // namespace velomi
