#pragma once
// One audio input of the sound server, in the product's vocabulary: a
// device identifier that is never 0, its names, its native format and what
// kind of device it is.
#include <QString>
#include <cstdint>

struct AudioSourceInfo {
    uint32_t id = 0;
    QString name; // the sound server's name for the source
    QString description; // the name a person reads
    uint32_t sampleRate = 0;
    uint32_t channelCount = 0;
    bool isMonitor = false; // records what a playback device plays
    bool isBluetooth = false;
    bool isBuiltIn = false;
    // "built-in", "bluetooth", "usb", "pci", "virtual", ... or empty when
    // the server does not say.
    QString transport;

    // Derives the kind of device from the server's properties: the bus
    // ("device.bus"), the API ("device.api"), the form factor
    // ("device.form_factor") and whether a sound card backs the source.
    void classify(const QString& bus, const QString& api, const QString& formFactor, bool hasCard);
};
