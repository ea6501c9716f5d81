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
    if (status != TrackingAuthorizationStatus::Restricted)
        page.actions = { QString::fromLatin1(kAllowAction), QString::fromLatin1(kDenyAction) };
    page.actions.append(QString::fromLatin1(kCloseAction));
    return page;
}

bool TrackingSettingsPage::present(
    const PresentingScreen& over, std::function<void(TrackingAuthorizationStatus)> completion)
{
    const auto presenter = StandInPresenter::shared();
    if (!presenter)
        return false;
    const StandInSheet page = sheet(TrackingAuthorization::status());
    return presenter->present(
        page, over, [actions = page.actions, completion = std::move(completion)](int index) {
            const QString chosen = actions.value(index);
            if (chosen == QLatin1String(kAllowAction))
                TrackingAuthorization::setStatus(TrackingAuthorizationStatus::Authorized);
            else if (chosen == QLatin1String(kDenyAction))
                TrackingAuthorization::setStatus(TrackingAuthorizationStatus::Denied);
            if (completion)
                completion(TrackingAuthorization::status());
        });
}

} // namespace velomi
