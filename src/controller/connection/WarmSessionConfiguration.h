#pragma once
// The settings a warm transcription session was opened with, as an ordered
// list of texts: a new dictation takes the warm session over only while the
// list is unchanged. The user's own API key enters only as its SHA-256
// digest, so the list never holds the key itself; it stays in memory all the
// same and is never logged.
#include <QString>
#include <QStringList>
#include <optional>

class Settings;

namespace WarmSessionConfiguration {

enum class Connection { account, hosted, ownKeys };

struct Inputs {
    Connection connection = Connection::ownKeys;
    QString accountEmail; // account connection
    QString hostedBaseURL; // hosted connection; empty when there is none
    QString engine; // own keys: the engine's raw value
    QString openAIBaseURL; // own keys
    std::optional<QString> apiKey; // own keys: the engine's key, absent when none
    QString chineseVariant; // raw values
    QString liveDelay;
    QStringList keywordHints;
    QStringList languageCodes;
};

QStringList fingerprint(const Inputs& inputs);

// The inputs from the settings, the account, the hosted service and the key
// store; no key is read when the controller was given its own session
// factory (its sessions use none).
Inputs fromSettings(const Settings& settings, bool injectedSessionFactory);

// Whether a warm session may exist by the settings: keep-warm on, a
// streaming engine that supports it, no mock transcriber, neither the hosted
// service nor the account connection.
bool eligible(const Settings& settings, bool usesMockSTT);

}
