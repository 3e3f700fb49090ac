#pragma once
// Where the process log writes its file. The product decides this at start-up
// (test runs keep their own folder); the log itself knows no product rules.
#include <QString>

struct LogPlace {
    QString directory;
    // A stand-in folder of a test run that the log makes itself: it must be
    // created 0700 and stay private. Empty when the folder is the user's own.
    QString privateFolder;
    // False when no private place could be had: lines reach the system log only.
    bool usable = true;
};
