#include "library/PredefinedCounts.h"

#include "library/TemplateResources.h"

namespace velomi {

PredefinedCounts readPredefinedCounts(const QList<TemplateCategory>& categories)
{
    PredefinedCounts counts;
    for (const TemplateCategory& category : categories) {
        if (const auto keys = readTemplateKeys(category.sourceName))
            counts.insert(category.sourceName, keys->size());
    }
    return counts;
}

qsizetype predefinedCount(const PredefinedCounts& counts, const QString& sourceName)
{
    return counts.value(sourceName, 0);
}

} // namespace velomi
