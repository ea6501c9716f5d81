/*
 * Counts the template keys readable for each category and looks those counts up by sourceName,
 * with zero as the default.
 */
#include "library/PredefinedCounts.h"

namespace velomi {

PredefinedCounts readPredefinedCounts(
    const TemplateResources& resources, const QList<TemplateCategory>& categories)
{
    PredefinedCounts counts;
    for (const TemplateCategory& category : categories) {
        // A category whose keys cannot be read gets no entry, so a later lookup yields 0 for it.
        if (const auto keys = resources.readKeys(category.sourceName))
            counts.insert(category.sourceName, keys->size());
    }
    return counts;
}

qsizetype predefinedCount(const PredefinedCounts& counts, const QString& sourceName)
{
    return counts.value(sourceName, 0);
}

} // namespace velomi
