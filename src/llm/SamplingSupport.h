#pragma once
// The process-wide memory of models that refuse a sampling temperature. A
// model that refused one is never sent one again in this process; some
// families are known to refuse from the start.
#include <QByteArray>
#include <QMutex>
#include <QSet>
#include <QString>

class SamplingSupport {
public:
    static SamplingSupport& shared();
    static void resetForTests();

    // Model identifiers beginning with "claude-sonnet-5", "claude-opus-5" or "claude-fable".
    static bool knownToReject(const QString& model);
    // True for a 4xx reply whose body, read as UTF-8, mentions `parameter`.
    static bool rejects(const QString& parameter, int status, const QByteArray& body);

    bool accepts(const QString& model);
    void markRejected(const QString& model);
    void reset();

private:
    QMutex m_lock;
    QSet<QString> m_rejecting;
};
