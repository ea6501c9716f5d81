/*
 * Stands in for the advertising SDK's start. A fresh instance reports one ready adapter, and tests
 * can replace that status. Each start() counts the call and reports, from a worker thread, a copy
 * of the status taken under the mutex.
 */
#include "services/StandInMobileAds.h"

#include "services/OffMainThread.h"

#include <QMutexLocker>

namespace velomi {

StandInMobileAds::StandInMobileAds()
{
    m_status.adapterStatusesByClassName.insert(QString::fromLatin1(kStandInAdapterName),
        AdapterStatus { AdapterStatus::State::Ready, QStringLiteral("Ready: test ads, no network"), 0.0 });
}

void StandInMobileAds::setTestDeviceIdentifiers(const QStringList& identifiers)
{
    QMutexLocker locker(&m_mutex);
    m_testDevices = identifiers;
}

QStringList StandInMobileAds::testDeviceIdentifiers() const
{
    QMutexLocker locker(&m_mutex);
    return m_testDevices;
}

void StandInMobileAds::setInitializationStatus(AdsInitializationStatus status)
{
    QMutexLocker locker(&m_mutex);
    m_status = std::move(status);
}

int StandInMobileAds::startCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_startCount;
}

void StandInMobileAds::start(std::function<void(const AdsInitializationStatus&)> completion)
{
    AdsInitializationStatus status;
    {
        QMutexLocker locker(&m_mutex);
        ++m_startCount;
        // Copied under the lock so that a later setInitializationStatus cannot change what this
        // call reports.
        status = m_status;
    }
    runOffMainThread([completion = std::move(completion), status = std::move(status)] {
        // A start with an empty completion is still counted.
        if (completion)
            completion(status);
    });
}

} // namespace velomi
