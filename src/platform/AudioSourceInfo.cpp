#include "platform/AudioSourceInfo.h"

void AudioSourceInfo::classify(const QString& bus, const QString& api, const QString& formFactor, bool hasCard)
{
    isBluetooth = bus == QLatin1String("bluetooth") || api == QLatin1String("bluez");
    // A microphone soldered to the machine sits on an internal bus or says
    // so; headsets and webcams on those buses are not built in.
    const bool internalBus = bus == QLatin1String("pci") || bus == QLatin1String("platform")
        || bus == QLatin1String("isa") || bus == QLatin1String("soundwire");
    const bool externalForm = formFactor == QLatin1String("headset") || formFactor == QLatin1String("headphone")
        || formFactor == QLatin1String("webcam") || formFactor == QLatin1String("hands-free");
    isBuiltIn
        = !isMonitor && !isBluetooth && (formFactor == QLatin1String("internal") || (internalBus && !externalForm));

    if (isBuiltIn)
        transport = QStringLiteral("built-in");
    else if (isBluetooth)
        transport = QStringLiteral("bluetooth");
    else if (!bus.isEmpty())
        transport = bus;
    else if (!hasCard)
        transport = QStringLiteral("virtual");
    else
        transport.clear();
}
