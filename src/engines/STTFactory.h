#pragma once
// Turns the settings, the stored keys and the sign-in state into a
// speech-to-text session: the per-session configuration, the provider
// connection (the maker's account, the included hosted service, or the
// user's own AssemblyAI or OpenAI key), the two hidden switches of the OpenAI
// engine, and the durable wrapping that archives every byte and replaces
// failed connections. It also reopens a saved recording for a retry with the
// connection and configuration it was recorded with.
//
// No state: every call reads the settings, the key store and the switches
// anew. A making function keeps what it captured for the life of the
// durable session that holds it, so a key changed mid-dictation counts from
// the next make(). Runs on the caller's thread; the making function may be
// called later from the durable session's queue and only constructs objects.
#include "stt/STTConfig.h"
#include "stt/STTSession.h"

#include "product/STTEngine.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

struct AppBundle;
class Clock;
class DefaultsStore;
class DurableSTTSession;
class Keychain;
class Settings;

namespace STTFactory {

inline constexpr qsizetype maxKeywordLength = 40;
inline constexpr qsizetype keywordLimit = 100;
inline constexpr bool softCommitsDefault = false;
inline constexpr bool speculativeFinishDefault = true;

// The model names, which are also each session's engine name.
inline const QString liveModel = QStringLiteral("gpt-live-transcribe");
inline const QString postModel = QStringLiteral("gpt-transcribe");

struct LiveCommitOptions {
    bool pieces = false; // soft-commit pieces while recording
    bool speculativeFinish = false; // finish early when the tail is already committed
    bool operator==(const LiveCommitOptions&) const = default;
};

// Makes one new, unconnected provider session per call.
using ProviderFactory = std::function<std::shared_ptr<STTSession>()>;

// Where the factory reads what is not in the settings. Empty members mean
// the process's own: its environment, the standard user defaults and the
// shared key store.
struct Sources {
    std::optional<QHash<QString, QString>> environment;
    const DefaultsStore* defaults = nullptr;
    Keychain* keychain = nullptr;
    const AppBundle* bundle = nullptr; // where the hosted service's address is read
    // The engines' clock, handed on to the sockets they open (null: the live clock).
    Clock* clock = nullptr;
};

STTConfig transcriptionConfig(const Settings& settings, const QStringList& extraKeywords = {});
QString transcriptionPrompt(const Settings& settings);
QStringList validKeywords(const QStringList& hints);

bool softCommitsEnabled(const Sources& sources = {});
bool speculativeFinishEnabled(const Sources& sources = {});
LiveCommitOptions liveCommitOptions(STTEngine engine, bool hosted, bool pieces, bool speculativeFinish);

// The choice of provider connection. Throws STTError::notConfigured when the
// chosen connection lacks a key or an address.
ProviderFactory providerFactory(const Settings& settings, std::optional<STTEngine> engine,
                                std::optional<STTConfig> configuration, const Sources& sources = {});

// The durable session for a new dictation, its recording under archiveRoot.
std::unique_ptr<DurableSTTSession> make(const Settings& settings, const QString& archiveRoot,
                                        const QStringList& extraKeywords = {}, const Sources& sources = {});

// A durable session that re-transcribes the saved recording in `directory`
// with the connection, engine and configuration it was made with.
std::unique_ptr<DurableSTTSession> recover(const QString& directory, const Settings& settings,
                                           const Sources& sources = {});

// The engine a saved recording is retried with, from its manifest's engine name.
STTEngine engineForRecording(const QString& engineName);

}
