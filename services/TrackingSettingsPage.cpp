/*
 * Builds the tracking page's sheet from the current status. Through the presenter, it writes
 * whatever the user picks back into the permission before reporting the resulting status.
 */
#include "services/TrackingSettingsPage.h"

namespace velomi {

namespace {

QString statusName(TrackingAuthorizationStatus status)
{
    switch (status) {
    case TrackingAuthorizationStatus::Authorized:
        return QStringLiteral("Allowed");
    case TrackingAuthorizationStatus::Denied:
        return QStringLiteral("Not allowed");
    case TrackingAuthorizationStatus::Restricted:
        return QStringLiteral("Restricted");
    case TrackingAuthorizationStatus::NotDetermined:
        break;
    }
    // NotDetermined, and any value outside the enum, read as not asked yet.
    return QStringLiteral("Not asked yet");
}

} // namespace

StandInSheet TrackingSettingsPage::sheet(TrackingAuthorizationStatus status)
{
    StandInSheet page;
    page.kind = StandInSheet::Kind::TrackingSettings;
    page.title = QStringLiteral("Tracking");
    page.message
        = QStringLiteral("Tracking lets “Velomi” personalize its ads with your activity across other "
                         "companies’ apps and websites.\n\nCurrent choice: %1")
              .arg(statusName(status));
    // Restricted leaves Done as the only action; otherwise the actions are Allow, Deny and Done at
    // indices 0, 1 and 2.
    if (status != TrackingAuthorizationStatus::Restricted)
        page.actions = { QString::fromLatin1(kAllowAction), QString::fromLatin1(kDenyAction) };
    page.actions.append(QString::fromLatin1(kCloseAction));
    return page;
}

bool TrackingSettingsPage::present(const PresentingScreen& over,
    const std::shared_ptr<TrackingAuthorization>& permission,
    const std::shared_ptr<StandInPresenter>& presenter,
    std::function<void(TrackingAuthorizationStatus)> completion)
{
    if (!presenter || !permission)
        return false;
    const StandInSheet page = sheet(permission->status());
    return presenter->present(
        page, over, [actions = page.actions, permission, completion = std::move(completion)](int index) {
            // An index outside the list yields an empty label, which, like Done, changes nothing.
            const QString chosen = actions.value(index);
            if (chosen == QLatin1String(kAllowAction))
                permission->setStatus(TrackingAuthorizationStatus::Authorized);
            else if (chosen == QLatin1String(kDenyAction))
                permission->setStatus(TrackingAuthorizationStatus::Denied);
            // Reports the status read back after any write, so Done passes on the unchanged
            // status.
            if (completion)
                completion(permission->status());
        });
}

} // namespace velomi
