#pragma once
// Remembers, for 30 minutes, that an endpoint refused the priority service
// tier for a model, so later calls go to the default tier without paying for
// a refused first attempt. A refusal is kept per host, port and model, and
// counts only for the same configuration (full address, model, key and
// setting, kept as a SHA-256 digest: the memo never holds the key).
#include "core/time/Clock.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QUrl>

class PriorityTierSupport {
public:
    static constexpr std::chrono::seconds lifetime{1800};

    static PriorityTierSupport& shared();
    static void resetForTests();

    // The digest of a call's configuration: 64 lower-case hex digits.
    static QString configuration(const QUrl& url, const QString& model, const QString& apiKey, bool priority);
    // Whether an HTTP reply refuses the request parameter of that name.
    static bool rejects(const QString& parameter, int status, const QByteArray& body);

    // `now` is the caller's clock reading (uptime).
    bool accepts(const QUrl& url, const QString& model, const QString& configuration, Clock::Duration now);
    void markRejected(const QUrl& url, const QString& model, const QString& configuration, Clock::Duration now);
    void reset();

private:
    struct Entry {
        Clock::Duration until;
        QString configuration;
    };
    static QString key(const QUrl& url, const QString& model);

    QMutex m_lock;
    QHash<QString, Entry> m_rejecting;
};
