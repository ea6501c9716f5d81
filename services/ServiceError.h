#pragma once

#include <QString>

namespace velomi {

// The error an outside component reports to its caller. Callers only log or ignore it.
struct ServiceError {
    QString localizedDescription;
};

} // namespace velomi
