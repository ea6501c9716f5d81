#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace velomi {

struct AdapterStatus {
    enum class State { NotReady, Ready };
    State state = State::NotReady;
    QString description;
    // Seconds the adapter took to initialise.
    double latency = 0.0;
};

struct AdsInitializationStatus {
    // By adapter class name.
    QMap<QString, AdapterStatus> adapterStatusesByClassName;
};

// The advertising SDK's process-wide entry.
class MobileAds {
public:
    // The SDK's identifier that names the simulator as a test device.
    static constexpr char kSimulatorIdentifier[] = "SIMULATOR";

    virtual ~MobileAds() = default;

    // The request configuration's test-device identifiers.
    virtual void setTestDeviceIdentifiers(const QStringList& identifiers) = 0;
    // The completion runs once, possibly on another thread.
    virtual void start(std::function<void(const AdsInitializationStatus&)> completion) = 0;
};

} // namespace velomi
