#pragma once
// The user's preferences while the application runs: one observable property
// per setting, each backed by the key of the same name in a defaults store.
// The store is read once, at construction (missing, mistyped or undecodable
// values give the setting's default, lists are normalised, a first run picks
// how the application connects); afterwards every assignment first announces
// itself (settingWillChange), then takes the value, emits the setting's own
// changed signal and writes the value back under its key. Every assignment
// publishes and writes, also one that changes nothing.
//
// Settings lives on the main thread; observers connect there.
#include "product/Replacement.h"
#include "product/ServiceDistributionMode.h"
#include "product/SettingsTable.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class DefaultsStore;

class Settings final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool usesTalvenoraAccount READ usesTalvenoraAccount WRITE setUsesTalvenoraAccount NOTIFY
                   usesTalvenoraAccountChanged)
    Q_PROPERTY(STTEngine sttEngine READ sttEngine WRITE setSttEngine NOTIFY sttEngineChanged)
    Q_PROPERTY(LiveDelay liveDelay READ liveDelay WRITE setLiveDelay NOTIFY liveDelayChanged)
    Q_PROPERTY(ChineseVariant chineseVariant READ chineseVariant WRITE setChineseVariant NOTIFY chineseVariantChanged)
    Q_PROPERTY(QStringList dictationLanguages READ dictationLanguages WRITE setDictationLanguages NOTIFY
                   dictationLanguagesChanged)
    Q_PROPERTY(
        bool keepConnectionWarm READ keepConnectionWarm WRITE setKeepConnectionWarm NOTIFY keepConnectionWarmChanged)
    Q_PROPERTY(bool usesHostedService READ usesHostedService WRITE setUsesHostedService NOTIFY usesHostedServiceChanged)
    Q_PROPERTY(DictationMode dictationMode READ dictationMode WRITE setDictationMode NOTIFY dictationModeChanged)
    Q_PROPERTY(CleanupModel cleanupModel READ cleanupModel WRITE setCleanupModel NOTIFY cleanupModelChanged)
    Q_PROPERTY(
        GuardStrictness guardStrictness READ guardStrictness WRITE setGuardStrictness NOTIFY guardStrictnessChanged)
    Q_PROPERTY(bool allowFormatting READ allowFormatting WRITE setAllowFormatting NOTIFY allowFormattingChanged)
    Q_PROPERTY(bool spokenCommands READ spokenCommands WRITE setSpokenCommands NOTIFY spokenCommandsChanged)
    Q_PROPERTY(bool cjkSpacing READ cjkSpacing WRITE setCjkSpacing NOTIFY cjkSpacingChanged)
    Q_PROPERTY(bool skipLLMForShort READ skipLLMForShort WRITE setSkipLLMForShort NOTIFY skipLLMForShortChanged)
    Q_PROPERTY(bool skipLLMWhenClean READ skipLLMWhenClean WRITE setSkipLLMWhenClean NOTIFY skipLLMWhenCleanChanged)
    Q_PROPERTY(bool compactPrompt READ compactPrompt WRITE setCompactPrompt NOTIFY compactPromptChanged)
    Q_PROPERTY(
        bool openAIPriorityTier READ openAIPriorityTier WRITE setOpenAIPriorityTier NOTIFY openAIPriorityTierChanged)
    Q_PROPERTY(bool skipVerifierWhenVerbatim READ skipVerifierWhenVerbatim WRITE setSkipVerifierWhenVerbatim NOTIFY
                   skipVerifierWhenVerbatimChanged)
    Q_PROPERTY(bool useVyn READ useVyn WRITE setUseVyn NOTIFY useVynChanged)
    Q_PROPERTY(double llmTimeout READ llmTimeout WRITE setLlmTimeout NOTIFY llmTimeoutChanged)
    Q_PROPERTY(QString dictionaryText READ dictionaryText WRITE setDictionaryText NOTIFY dictionaryTextChanged)
    Q_PROPERTY(QString replacementsText READ replacementsText WRITE setReplacementsText NOTIFY replacementsTextChanged)
    Q_PROPERTY(bool learnFromCorrections READ learnFromCorrections WRITE setLearnFromCorrections NOTIFY
                   learnFromCorrectionsChanged)
    Q_PROPERTY(
        QString customInstructions READ customInstructions WRITE setCustomInstructions NOTIFY customInstructionsChanged)
    Q_PROPERTY(QString rewritePromptOverride READ rewritePromptOverride WRITE setRewritePromptOverride NOTIFY
                   rewritePromptOverrideChanged)
    Q_PROPERTY(TriggerKey triggerKey READ triggerKey WRITE setTriggerKey NOTIFY triggerKeyChanged)
    Q_PROPERTY(SecondaryTrigger secondaryTrigger READ secondaryTrigger WRITE setSecondaryTrigger NOTIFY
                   secondaryTriggerChanged)
    Q_PROPERTY(bool tapTogglesHandsFree READ tapTogglesHandsFree WRITE setTapTogglesHandsFree NOTIFY
                   tapTogglesHandsFreeChanged)
    Q_PROPERTY(bool interceptTrigger READ interceptTrigger WRITE setInterceptTrigger NOTIFY interceptTriggerChanged)
    Q_PROPERTY(double holdThreshold READ holdThreshold WRITE setHoldThreshold NOTIFY holdThresholdChanged)
    Q_PROPERTY(
        double maxDurationSeconds READ maxDurationSeconds WRITE setMaxDurationSeconds NOTIFY maxDurationSecondsChanged)
    Q_PROPERTY(bool doubleTapTranslates READ doubleTapTranslates WRITE setDoubleTapTranslates NOTIFY
                   doubleTapTranslatesChanged)
    Q_PROPERTY(bool tripleTapMeeting READ tripleTapMeeting WRITE setTripleTapMeeting NOTIFY tripleTapMeetingChanged)
    Q_PROPERTY(bool pasteLastShortcut READ pasteLastShortcut WRITE setPasteLastShortcut NOTIFY pasteLastShortcutChanged)
    Q_PROPERTY(QString translationLanguage READ translationLanguage WRITE setTranslationLanguage NOTIFY
                   translationLanguageChanged)
    Q_PROPERTY(QStringList translationFavorites READ translationFavorites WRITE setTranslationFavorites NOTIFY
                   translationFavoritesChanged)
    Q_PROPERTY(
        InsertionMethod insertionMethod READ insertionMethod WRITE setInsertionMethod NOTIFY insertionMethodChanged)
    Q_PROPERTY(bool smartSpacing READ smartSpacing WRITE setSmartSpacing NOTIFY smartSpacingChanged)
    Q_PROPERTY(bool restoreClipboard READ restoreClipboard WRITE setRestoreClipboard NOTIFY restoreClipboardChanged)
    Q_PROPERTY(MicPreference micPreference READ micPreference WRITE setMicPreference NOTIFY micPreferenceChanged)
    Q_PROPERTY(bool keepMicWarm READ keepMicWarm WRITE setKeepMicWarm NOTIFY keepMicWarmChanged)
    Q_PROPERTY(bool playSounds READ playSounds WRITE setPlaySounds NOTIFY playSoundsChanged)
    Q_PROPERTY(bool lowerOtherAudio READ lowerOtherAudio WRITE setLowerOtherAudio NOTIFY lowerOtherAudioChanged)
    Q_PROPERTY(bool showPreview READ showPreview WRITE setShowPreview NOTIFY showPreviewChanged)
    Q_PROPERTY(bool showIdleHandle READ showIdleHandle WRITE setShowIdleHandle NOTIFY showIdleHandleChanged)
    Q_PROPERTY(bool saveHistory READ saveHistory WRITE setSaveHistory NOTIFY saveHistoryChanged)
    Q_PROPERTY(bool keepUsageStatistics READ keepUsageStatistics WRITE setKeepUsageStatistics NOTIFY
                   keepUsageStatisticsChanged)
    Q_PROPERTY(QString openAIBaseURL READ openAIBaseURL WRITE setOpenAIBaseURL NOTIFY openAIBaseURLChanged)
    Q_PROPERTY(QString anthropicBaseURL READ anthropicBaseURL WRITE setAnthropicBaseURL NOTIFY anthropicBaseURLChanged)
    Q_PROPERTY(bool hasCompletedSetup READ hasCompletedSetup WRITE setHasCompletedSetup NOTIFY hasCompletedSetupChanged)
    Q_PROPERTY(bool meetingRecordingWindowSeen READ meetingRecordingWindowSeen WRITE setMeetingRecordingWindowSeen
                   NOTIFY meetingRecordingWindowSeenChanged)

public:
    // Without a store the standard user defaults are used, or, in a fixture
    // run, an in-memory copy of them so the run never writes the user's own.
    // `hostedServiceAddress`: whether the build carries the hosted service's
    // address; a hosted build without one starts new installs on their own keys.
    explicit Settings(std::shared_ptr<DefaultsStore> defaults = {},
                      ServiceDistributionMode serviceDistributionMode = bundledServiceDistributionMode(),
                      bool hostedServiceAddress = bundledHostedServiceAddress(), QObject* parent = nullptr);
    ~Settings() override;

    // The process-wide instance, made on first use over the standard store.
    static Settings& shared();
    static void resetForTests();

    // The given store, or an in-memory copy of it in fixture mode.
    static std::shared_ptr<DefaultsStore> defaultBackingStore(std::shared_ptr<DefaultsStore> store, bool fixtureMode);
    // Every setting's key, in table order.
    static const QStringList& keys();

    // A new object over a copy of this object's store with the overrides set
    // in the copy; neither this object nor its store changes.
    std::unique_ptr<Settings> evaluationSnapshot(const QJsonObject& overrides) const;

    ServiceDistributionMode serviceDistributionMode() const { return m_serviceDistributionMode; }
    bool offersHostedService() const { return m_serviceDistributionMode == ServiceDistributionMode::hosted; }
    // "talvenora", "anonymous" or "personal": the connection in use.
    QString connectionMode() const;

#define VRL_SETTINGS_ACCESSORS(Type, name, setter, read, write, fallback)                                              \
    Type name() const                                                                                                  \
    {                                                                                                                  \
        return m_##name;                                                                                               \
    }                                                                                                                  \
    void setter(const Type& value);
    VRL_SETTINGS_TABLE(VRL_SETTINGS_ACCESSORS)
#undef VRL_SETTINGS_ACCESSORS

    // Working forms of the stored texts and lists, computed on every call.
    QStringList dictionaryTerms() const;
    QList<Replacement> replacements() const;
    QStringList keywordHints() const;
    QStringList transcriptionLanguageCodes() const;
    QStringList dictationLanguageNames() const;
    std::vector<TriggerKey> activeTriggerKeys() const;

    static const int translationFavoriteLimit;
    // Known translation targets only, each once, at most the limit.
    static QStringList normalizedTranslationFavorites(const QStringList& favorites);

    // Adds the new terms of a term-list file to dictionaryText and returns
    // the sentence for the user; failures are reported only in that text.
    QString importDictionaryTerms(const QString& filePath, const std::function<QString(const QString&)>& localize);
    // Stores the current keepUsageStatistics when the store holds none yet,
    // so it no longer follows saveHistory.
    void pinKeepUsageStatisticsDefault();

signals:
    // Sent before a setting takes a new value, with the setting's key.
    void settingWillChange(const QString& key);
    void usesTalvenoraAccountChanged(bool value);
    void sttEngineChanged(STTEngine value);
    void liveDelayChanged(LiveDelay value);
    void chineseVariantChanged(ChineseVariant value);
    void dictationLanguagesChanged(const QStringList& value);
    void keepConnectionWarmChanged(bool value);
    void usesHostedServiceChanged(bool value);
    void dictationModeChanged(DictationMode value);
    void cleanupModelChanged(CleanupModel value);
    void guardStrictnessChanged(GuardStrictness value);
    void allowFormattingChanged(bool value);
    void spokenCommandsChanged(bool value);
    void cjkSpacingChanged(bool value);
    void skipLLMForShortChanged(bool value);
    void skipLLMWhenCleanChanged(bool value);
    void compactPromptChanged(bool value);
    void openAIPriorityTierChanged(bool value);
    void skipVerifierWhenVerbatimChanged(bool value);
    void useVynChanged(bool value);
    void llmTimeoutChanged(double value);
    void dictionaryTextChanged(const QString& value);
    void replacementsTextChanged(const QString& value);
    void learnFromCorrectionsChanged(bool value);
    void customInstructionsChanged(const QString& value);
    void rewritePromptOverrideChanged(const QString& value);
    void triggerKeyChanged(const TriggerKey& value);
    void secondaryTriggerChanged(SecondaryTrigger value);
    void tapTogglesHandsFreeChanged(bool value);
    void interceptTriggerChanged(bool value);
    void holdThresholdChanged(double value);
    void maxDurationSecondsChanged(double value);
    void doubleTapTranslatesChanged(bool value);
    void tripleTapMeetingChanged(bool value);
    void pasteLastShortcutChanged(bool value);
    void translationLanguageChanged(const QString& value);
    void translationFavoritesChanged(const QStringList& value);
    void insertionMethodChanged(InsertionMethod value);
    void smartSpacingChanged(bool value);
    void restoreClipboardChanged(bool value);
    void micPreferenceChanged(MicPreference value);
    void keepMicWarmChanged(bool value);
    void playSoundsChanged(bool value);
    void lowerOtherAudioChanged(bool value);
    void showPreviewChanged(bool value);
    void showIdleHandleChanged(bool value);
    void saveHistoryChanged(bool value);
    void keepUsageStatisticsChanged(bool value);
    void openAIBaseURLChanged(const QString& value);
    void anthropicBaseURLChanged(const QString& value);
    void hasCompletedSetupChanged(bool value);
    void meetingRecordingWindowSeenChanged(bool value);

private:
    template <typename T, typename Signal>
    void publish(T& field, const T& value, const QString& key, Signal changed);
    void store(const QString& key, const QJsonValue& value);
    void readCustomSettings(bool hostedServiceAddress);

    std::shared_ptr<DefaultsStore> m_defaults;
    ServiceDistributionMode m_serviceDistributionMode;

#define VRL_SETTINGS_MEMBER(Type, name, setter, read, write, fallback) Type m_##name{};
    VRL_SETTINGS_TABLE(VRL_SETTINGS_MEMBER)
#undef VRL_SETTINGS_MEMBER
};
