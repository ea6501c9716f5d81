/*
 * Decides, from the recorded versions and whether the app was opened before, if the update notice
 * should show.
 */
#include "send/UpdateNoticeRule.h"

#include "platform/foundation/NumericCompare.h"

namespace velomi {

bool UpdateNoticeRule::isDue(
    bool hadOpenedBefore, const std::optional<QString>& installed, const QString& current)
{
    if (!installed)
        return hadOpenedBefore;
    return compareNumerically(current, *installed) > 0;
}

bool UpdateNoticeRule::shouldShow(bool hadOpenedBefore, const std::optional<QString>& installed,
    const std::optional<QString>& lastSeen, const QString& current)
{
    // An absent lastSeen never equals `current`, so a due notice shows.
    return isDue(hadOpenedBefore, installed, current) && lastSeen != current;
}

} // namespace velomi
