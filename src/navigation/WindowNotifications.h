#pragma once
// Window requests between parts that do not hold the application: the reset
// confirmation, the overlay and onboarding asking for the settings, the
// setup banners asking for onboarding, and onboarding's window being
// brought back. Posted and observed on the main thread.
#include <QObject>
#include <QVariantMap>

class WindowNotifications final : public QObject {
    Q_OBJECT
public:
    // Keys of an open-settings request, each optional: "section" (a settings
    // section's raw value), "signIn" (Boolean) and "tab" (a settings tab's
    // raw value).
    static inline const QString sectionKey = QStringLiteral("section");
    static inline const QString signInKey = QStringLiteral("signIn");
    static inline const QString tabKey = QStringLiteral("tab");

    static WindowNotifications& shared();
    static void resetForTests();

    void postResetApp() { emit resetApp(); }
    void postOpenSettings(const QVariantMap& userInfo = {}) { emit openSettings(userInfo); }
    void postShowOnboarding() { emit showOnboarding(); }
    void postResumeOnboarding() { emit resumeOnboarding(); }

signals:
    void resetApp();
    void openSettings(const QVariantMap& userInfo);
    void showOnboarding();
    void resumeOnboarding();
};
