#pragma once

#include "services/MobileAds.h"

#include <QMutex>

namespace velomi {

// The advertising SDK's entry as a stand-in: start reports the configured adapter statuses
// off the main thread, as the real SDK may.
class StandInMobileAds final : public MobileAds {
public:
    // The one adapter a fresh instance reports.
    static constexpr char kStandInAdapterName[] = "VelomiStandInAdapter";

    StandInMobileAds();

    void setTestDeviceIdentifiers(const QStringList& identifiers) override;
    // The completion runs once per call on a worker thread, never on the main thread.
    void start(std::function<void(const AdsInitializationStatus&)> completion) override;

    QStringList testDeviceIdentifiers() const;
    void setInitializationStatus(AdsInitializationStatus status);
    int startCount() const;

private:
    mutable QMutex m_mutex;
    QStringList m_testDevices;
    AdsInitializationStatus m_status;
    int m_startCount = 0;
};

} // namespace velomi
