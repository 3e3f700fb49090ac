#pragma once
// Carries a request to start the account sign-in from wherever the user asked
// for it (a notice, onboarding, the menu) to the account settings page that
// performs it. A request is consumed at most once and only within 15 seconds,
// so a request nobody took up in time never starts a sign-in later.
// Main thread only.
#include <QDateTime>
#include <QObject>
#include <chrono>
#include <optional>

class SignInRequests : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds lifetime{15};

    using QObject::QObject;

    // Replaces any older request, then emits requested() once.
    void request(const QDateTime& now = QDateTime::currentDateTimeUtc());
    // True once for a request made less than 15 seconds before `now` (and not
    // after it: the clock may have gone back); the request is gone either way.
    bool consume(const QDateTime& now = QDateTime::currentDateTimeUtc());

    const std::optional<QDateTime>& pending() const { return m_pending; }

signals:
    void requested();

private:
    std::optional<QDateTime> m_pending;
};
