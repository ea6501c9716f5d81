#pragma once

#include "library/TemplateCategory.h"
#include "library/TemplateResources.h"

#include <QHash>
#include <QList>
#include <QString>

namespace velomi {

// Template count per sourceName. A category without an entry counts as 0.
using PredefinedCounts = QHash<QString, qsizetype>;

// The number of template keys of each category whose keys could be read (0 for an empty
// "messages" array), counted before any lookup: missing and repeated keys count. Categories
// whose resource yields no keys get no entry.
PredefinedCounts readPredefinedCounts(
    const TemplateResources& resources, const QList<TemplateCategory>& categories);

qsizetype predefinedCount(const PredefinedCounts& counts, const QString& sourceName);

} // namespace velomi
