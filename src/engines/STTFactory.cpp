#include "engines/STTFactory.h"

#include "account/HostedService.h"
#include "account/HostedSocket.h"
#include "account/TalvenoraSocket.h"

#include "stt/AssemblyAISTT.h"
#include "stt/DurableSTTSession.h"
#include "stt/OpenAIRealtimeSTT.h"

#include "audio/RecordingArchive.h"

#include "textrules/EmailAddressFormatting.h"

#include "product/Keychain.h"
#include "product/STTError.h"
#include "product/Settings.h"
#include "product/SharedProductDefaults.h"

#include "core/io/ProcessContext.h"
#include "core/store/DefaultsStore.h"
#include "core/store/JsonFileDefaults.h"
#include "core/text/TextUtils.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028)
        || c == QChar(0x2029);
}

bool isBlank(QChar c)
{
    return c.isSpace() && !isLineBreak(c);
}

// Trims blanks (white space other than line breaks) from both ends.
QString trimmedOfBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

bool isUsableHint(const QString& hint)
{
    if (hint.isEmpty() || TextUtils::graphemeCount(hint) > STTFactory::maxKeywordLength)
        return false;
    for (const QChar c : hint)
        if (c == u'<' || c == u'>' || c == u'\r' || c == u'\n' || c == u'@')
            return false;
    return !hint.contains(u"://"_s);
}

QHash<QString, QString> environmentOf(const STTFactory::Sources& sources)
{
    return sources.environment ? *sources.environment : ProcessContext::environment();
}

std::optional<QString> hostedBaseURLOf(const STTFactory::Sources& sources)
{
    return sources.bundle ? HostedService::baseURL(*sources.bundle) : HostedService::baseURL();
}

Keychain& keychainOf(const STTFactory::Sources& sources)
{
    return sources.keychain ? *sources.keychain : Keychain::shared();
}

// An environment variable when it holds something other than blanks, then
// the defaults key, then the built-in default.
bool hiddenSwitch(const QString& defaultsKey, const QString& environmentKey, bool fallback,
                  const STTFactory::Sources& sources)
{
    const QHash<QString, QString> environment = environmentOf(sources);
    if (const auto value = environment.constFind(environmentKey); value != environment.constEnd()) {
        const QString trimmed = trimmedOfBlanks(*value).toLower();
        if (!trimmed.isEmpty())
            return !(trimmed == u"0" || trimmed == u"no" || trimmed == u"false" || trimmed == u"off");
    }
    // The standard store is held only for this read: a store kept past the
    // application's end would outlive the queue it writes on.
    std::shared_ptr<JsonFileDefaults> standard;
    if (!sources.defaults)
        standard = JsonFileDefaults::shared();
    const DefaultsStore& defaults = sources.defaults ? *sources.defaults : *standard;
    if (defaults.contains(defaultsKey))
        return defaults.boolValue(defaultsKey);
    return fallback;
}

}

namespace STTFactory {

QStringList validKeywords(const QStringList& hints)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString& raw : hints) {
        const QString hint = trimmedOfBlanks(raw);
        if (!isUsableHint(hint))
            continue;
        const QString lowered = hint.toLower();
        if (seen.contains(lowered))
            continue;
        seen.insert(lowered);
        kept.append(hint);
        if (kept.size() == keywordLimit)
            break;
    }
    return kept;
}

QString transcriptionPrompt(const Settings& settings)
{
    QString prompt = u"Dictation by one speaker using "_s + settings.dictationLanguageNames().join(u", "_s)
        + u". Transcribe the spoken language without translating."_s;
    prompt += u' ' + EmailAddressFormatting::recognitionHint();
    if (settings.dictationLanguages().contains(u"zh"_s)) {
        prompt += settings.chineseVariant() == ChineseVariant::traditional
            ? u" Write Chinese in Traditional characters."_s
            : u" Write Chinese in Simplified characters."_s;
    }
    return prompt;
}

STTConfig transcriptionConfig(const Settings& settings, const QStringList& extraKeywords)
{
    // One filter over both lists: the settings' hints win duplicates and the limit.
    return {settings.transcriptionLanguageCodes(), transcriptionPrompt(settings),
            validKeywords(settings.keywordHints() + extraKeywords), settings.liveDelay(), settings.chineseVariant()};
}

bool softCommitsEnabled(const Sources& sources)
{
    return hiddenSwitch(u"sttSoftCommits"_s, u"VORLENTIC_SOFT_COMMITS"_s, softCommitsDefault, sources);
}

bool speculativeFinishEnabled(const Sources& sources)
{
    return hiddenSwitch(u"sttSpeculativeFinish"_s, u"VORLENTIC_SPECULATIVE_FINISH"_s, speculativeFinishDefault,
                        sources);
}

LiveCommitOptions liveCommitOptions(STTEngine engine, bool hosted, bool pieces, bool speculativeFinish)
{
    if (hosted)
        return {};
    switch (engine) {
    case STTEngine::openAIPost:
        return {pieces, speculativeFinish};
    case STTEngine::openAILive:
        return {false, speculativeFinish};
    case STTEngine::assemblyAI:
        return {};
    }
    return {};
}

STTEngine engineForRecording(const QString& engineName)
{
    if (engineName.startsWith(u"universal"_s))
        return STTEngine::assemblyAI;
    if (engineName == postModel)
        return STTEngine::openAIPost;
    return STTEngine::openAILive;
}

ProviderFactory providerFactory(const Settings& settings, std::optional<STTEngine> engine,
                                std::optional<STTConfig> configuration, const Sources& sources)
{
    const STTConfig config = configuration ? *configuration : transcriptionConfig(settings);
    const STTEngine chosen = engine ? *engine : settings.sttEngine();
    Keychain& keychain = keychainOf(sources);

    if (settings.usesTalvenoraAccount()) {
        // The socket brings the account's own credential; the key stays empty.
        OpenAIRealtimeSTT::Options options;
        options.clock = sources.clock;
        options.socketFactory = [clock = sources.clock](const QUrl& url, const OpenAIRealtimeSTT::Headers&,
                                                        SerialQueue& queue) -> std::shared_ptr<STTSocket> {
            return std::make_shared<TalvenoraSocket>(queue, url, nullptr, clock);
        };
        return [config, options]() -> std::shared_ptr<STTSession> {
            return std::make_shared<OpenAIRealtimeSTT>(QString(), SharedProduct::Defaults::openAIBaseURL, config,
                                                       liveModel, options);
        };
    }
    if (settings.usesHostedService()) {
        const std::optional<QString> base = hostedBaseURLOf(sources);
        if (!base)
            throw STTError::notConfigured(u"The free service has not been connected to this build yet."_s);
        OpenAIRealtimeSTT::Options options;
        options.clock = sources.clock;
        options.socketFactory
            = [base = *base, clock = sources.clock](const QUrl& url, const OpenAIRealtimeSTT::Headers&,
                                                    SerialQueue& queue) -> std::shared_ptr<STTSocket> {
            return std::make_shared<HostedSocket>(queue, url, base, nullptr, clock);
        };
        return [base = *base, config, options]() -> std::shared_ptr<STTSession> {
            return std::make_shared<OpenAIRealtimeSTT>(QString(), base, config, liveModel, options);
        };
    }

    if (chosen == STTEngine::assemblyAI) {
        const std::optional<QString> key = keychain.apiKey(u"assemblyai"_s);
        if (!key)
            throw STTError::notConfigured(u"Add your AssemblyAI API key in Settings \u2192 Account."_s);
        AssemblyAISTT::Options options;
        options.clock = sources.clock;
        return [key = *key, config, options]() -> std::shared_ptr<STTSession> {
            return std::make_shared<AssemblyAISTT>(key, config, options);
        };
    }

    const std::optional<QString> key = keychain.apiKey(u"openai"_s);
    if (!key)
        throw STTError::notConfigured(u"Add your OpenAI API key in Settings \u2192 Account."_s);
    OpenAIRealtimeSTT::Options options;
    options.clock = sources.clock;
    options.softCommits = chosen == STTEngine::openAIPost && softCommitsEnabled(sources);
    options.speculativeFinish = speculativeFinishEnabled(sources);
    const QString model = chosen == STTEngine::openAILive ? liveModel : postModel;
    return [key = *key, base = settings.openAIBaseURL(), config, model, options]() -> std::shared_ptr<STTSession> {
        return std::make_shared<OpenAIRealtimeSTT>(key, base, config, model, options);
    };
}

std::unique_ptr<DurableSTTSession> make(const Settings& settings, const QString& archiveRoot,
                                        const QStringList& extraKeywords, const Sources& sources)
{
    const STTConfig config = transcriptionConfig(settings, extraKeywords);
    ProviderFactory factory = providerFactory(settings, std::nullopt, config, sources);
    std::shared_ptr<STTSession> first = factory();
    DurableSTTSession::Options options;
    options.archiveRoot = archiveRoot;
    options.configuration = config;
    options.connectionMode = settings.connectionMode();
    return std::make_unique<DurableSTTSession>(std::move(first), std::move(factory), std::move(options));
}

std::unique_ptr<DurableSTTSession> recover(const QString& directory, const Settings& settings, const Sources& sources)
{
    // Read only: the durable session takes the folder's ownership itself.
    const RecordingArchive archive(directory, false);
    const auto& stored = archive.manifest().configuration;
    const QString mode = stored && stored->connectionMode ? *stored->connectionMode : u"personal"_s;
    if (mode != settings.connectionMode())
        throw STTError::notConfigured(u"This recording uses a different connection. Select its original connection in "
                                      u"Settings \u2192 Account before retrying. Your audio has been kept."_s);
    const STTEngine engine = engineForRecording(archive.manifest().engine);
    std::optional<STTConfig> configuration;
    if (stored)
        configuration = STTConfig::fromArchived(*stored);
    ProviderFactory factory = providerFactory(settings, engine, configuration, sources);
    return DurableSTTSession::recover(directory, std::move(factory));
}

}
