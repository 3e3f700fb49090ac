#include "platform/AudioSourceInfo.h"

#include <gtest/gtest.h>

TEST(AudioSourceInfo, ClassifiesTheServersDeviceProperties)
{
    struct Case {
        const char* bus;
        const char* api;
        const char* formFactor;
        bool hasCard;
        bool monitor;
        bool builtIn;
        bool bluetooth;
        const char* transport;
    };
    const Case cases[] = {
        {"pci", "alsa", "", true, false, true, false, "built-in"},
        {"", "alsa", "internal", true, false, true, false, "built-in"},
        {"pci", "alsa", "headset", true, false, false, false, "pci"},
        {"usb", "alsa", "webcam", true, false, false, false, "usb"},
        {"bluetooth", "bluez", "headset", true, false, false, true, "bluetooth"},
        {"", "bluez", "", true, false, false, true, "bluetooth"},
        {"pci", "alsa", "", true, true, false, false, "pci"}, // the monitor of a built-in sink
        {"", "", "", false, false, false, false, "virtual"},
        {"", "", "", true, false, false, false, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.bus) + "/" + test.api + "/" + test.formFactor);
        AudioSourceInfo info;
        info.isMonitor = test.monitor;
        info.classify(QString::fromLatin1(test.bus), QString::fromLatin1(test.api),
                      QString::fromLatin1(test.formFactor), test.hasCard);
        EXPECT_EQ(info.isBuiltIn, test.builtIn);
        EXPECT_EQ(info.isBluetooth, test.bluetooth);
        EXPECT_EQ(info.transport, QString::fromLatin1(test.transport));
    }
}
