#pragma once
// Whether a verifier call may stream its answer. Off unless switched on by
// "VRL_VERIFIER_STREAM=1" or a call's override; it switches itself off for
// the rest of the process after two streams failed their protocol, or at
// once when a provider refused the streaming parameters. An override cannot
// lift that switch-off.
#include <QMutex>
#include <QProcessEnvironment>
#include <optional>

class VerifierStreamingSupport {
public:
    static constexpr bool defaultEnabled = false;

    static VerifierStreamingSupport& shared();
    static void resetForTests();

    // The environment switch alone: "1" on, "0" off, anything else the default.
    static bool configuredEnabled(const QProcessEnvironment& environment);

    bool enabled(std::optional<bool> override);
    // One stream failed with a VerifierStreamError.
    void formatError();
    // The provider refused a streaming parameter.
    void unsupported();

private:
    void reset();

    QMutex m_lock;
    qint64 m_formatErrors = 0;
    bool m_disabled = false;
};
