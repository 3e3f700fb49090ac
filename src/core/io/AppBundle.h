#pragma once
// The application bundle as the launch guard and the version line see it:
// the build-information keys compiled into the executable and the path of
// the executable. Tests build their own values.
#include <QJsonObject>
#include <QString>

struct AppBundle {
    // Build-information keys ("CFBundleShortVersionString",
    // "VorlenticScratchBuild", ...).
    QJsonObject info;
    // Absolute path of the executable; empty when unknown.
    QString executablePath;

    // The running executable: the compiled-in build information and the
    // executable's real path (/proc/self/exe), readable before any Qt
    // application object exists. Read on first use.
    static const AppBundle& shared();
    // Forgets what was read; the next shared() reads it again.
    static void resetForTests();

    // "CFBundleShortVersionString" when it is a string, else "dev".
    QString shortVersion() const;
};
