#pragma once
// Opens a connection to the configured model provider ahead of need, so the
// first cleanup request of a dictation does not pay for the connection and
// TLS set-up: one HEAD request without credentials through the shared pool,
// at most once every 15 seconds. Its outcome is ignored.
#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <optional>

class Clock;
class Settings;

namespace LLMWarmup {

inline constexpr std::chrono::seconds interval{15};

// Returns at once; the request runs on the network thread.
void prewarm(Settings& settings, Clock& clock);
void prewarm(Settings& settings);
// Why the cleanup model's provider cannot be reached at all (no network, no
// such host, no connection), found with one warm-up request whose connection
// the first real call then reuses; any answer counts as reached. None as
// well when the check cannot tell: another failure (the real call will say
// which), or the hosted or account service, which have transports of their own.
QCoro::Task<std::optional<QString>> unreachableReason(Settings& settings);

// Forgets the last warm-up, so the next one fires at once. A replaced pool
// session has the same effect.
void reset();

}
