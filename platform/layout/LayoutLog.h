#pragma once

#include <QLoggingCategory>

namespace velomi {

// Conflicts and misuse of the layout layer are warnings in this category.
Q_DECLARE_LOGGING_CATEGORY(lcLayout)

} // namespace velomi
