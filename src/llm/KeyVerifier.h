#pragma once
// Checks one provider API key with the cheapest authenticated request that
// provider offers (a model or transcript list), without using any model.
// The provider is named by its key-store account: "openai", "anthropic",
// "assemblyai" or the rewrite-check service's "orvalis". Each call is
// independent and stores nothing; no text it returns holds the key.
#include "llm/KeyVerification.h"
#include "net/HttpTransport.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <memory>

class Clock;
class Settings;

namespace KeyVerifier {

inline const QString defaultAssemblyAIBaseURL = QStringLiteral("https://api.assemblyai.com");
inline constexpr std::chrono::seconds requestTimeout{12};

// Where the providers whose address is not a user setting are reached;
// tests point them at loopback servers.
struct Addresses {
    QString assemblyAI = defaultAssemblyAIBaseURL;
    QString vyn; // empty: the rewrite-check client's default
};

// Never throws. `session` null: the process's shared session for key checks.
QCoro::Task<KeyVerification> verify(QString account, QString key, Settings& settings,
                                    std::shared_ptr<HttpTransport> session = {}, Addresses addresses = {},
                                    Clock* clock = nullptr);

std::shared_ptr<HttpTransport> sharedSession();
// Its end with the application: a check still in flight is cancelled, so the
// session and its network thread go while the application object exists.
void endSharedSession();
}
