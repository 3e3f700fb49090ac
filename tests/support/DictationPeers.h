#pragma once
// What a test needs to make real dictations in its own process: a sentence
// spoken by espeak-ng as the test audio (the capture reads it, and the
// engine its key, from the process's environment), the loopback
// transcription service that hears the sentence, the loopback model
// provider that cleans it, and settings that choose the realtime engine on
// that service and the light cleanup with no shortcut past the model. The
// process's context is put back when the peers go.
#include "controller/DictationController.h"
#include "core/io/ProcessContext.h"
#include "core/store/InMemoryDefaults.h"
#include "llm/ChatReplies.h"
#include "llm/FakeProvider.h"
#include "llm/OpenAIChatClient.h"
#include "product/CleanupModel.h"
#include "product/STTEngine.h"
#include "product/Settings.h"
#include "support/SpeechClip.h"
#include "support/TranscriptionPeer.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class DictationPeers {
public:
    struct Script {
        QString spoken; // what espeak-ng says and the transcription service hears
        QString cleaned; // what the model makes of it
        QString apiKey;
    };

    explicit DictationPeers(Script script)
        : script(std::move(script))
    {
    }

    ~DictationPeers()
    {
        if (m_contextReplaced)
            ProcessContext::setForTests(m_savedArguments, m_savedEnvironment);
    }

    DictationPeers(const DictationPeers&) = delete;
    DictationPeers& operator=(const DictationPeers&) = delete;

    // Speaks the clip and points the process at it; false, with `failure`
    // set, when that cannot be done.
    bool start(QString* failure)
    {
        if (!folder.isValid()) {
            *failure = QStringLiteral("no temporary folder");
            return false;
        }
        clip = SpeechClip::make(folder.filePath(QStringLiteral("dictation.wav")), script.spoken, failure);
        if (!clip)
            return false;
        m_savedArguments = ProcessContext::arguments();
        m_savedEnvironment = ProcessContext::environment();
        QHash<QString, QString> environment = m_savedEnvironment;
        environment.insert(QStringLiteral("VORLENTIC_TEST_AUDIO_FILE"), clip->path);
        environment.insert(QStringLiteral("OPENAI_API_KEY"), script.apiKey);
        ProcessContext::setForTests(m_savedArguments, environment);
        m_contextReplaced = true;

        transcription.text = script.spoken;
        provider.setFallback([cleaned = script.cleaned](const FakeProvider::Request& request) {
            return chatTranscript(request).isEmpty() ? FakeProvider::Response::json(400, "{}") : chatAnswer(cleaned);
        });
        settings.setUsesTalvenoraAccount(false);
        settings.setSttEngine(STTEngine::openAILive);
        settings.setOpenAIBaseURL(transcription.baseURL());
        settings.setDictationLanguages({QStringLiteral("en")});
        settings.setDictationMode(DictationMode::clean);
        settings.setSkipLLMForShort(false);
        settings.setSkipLLMWhenClean(false);
        return true;
    }

    // A controller over these peers; `adjust` may add seams of its own.
    std::unique_ptr<DictationController>
    makeController(const std::function<void(DictationController::Setup&)>& adjust = {})
    {
        DictationController::Setup setup;
        setup.settings = &settings;
        setup.recoveryRoot = folder.filePath(QStringLiteral("recordings"));
        // Both providers answer on one OpenAI address in the application;
        // here the model provider is a loopback server of its own.
        setup.seams.cleanupClient = std::make_shared<OpenAIChatClient>(
            script.apiKey, provider.baseURL(), rawValue(resolved(CleanupModel::automatic, false)));
        if (adjust)
            adjust(setup);
        return std::make_unique<DictationController>(std::move(setup));
    }

    const Script script;
    QTemporaryDir folder;
    TranscriptionPeer transcription;
    FakeProvider provider;
    Settings settings{std::make_shared<InMemoryDefaults>()};
    std::optional<SpeechClip> clip;

private:
    QStringList m_savedArguments;
    QHash<QString, QString> m_savedEnvironment;
    bool m_contextReplaced = false;
};
