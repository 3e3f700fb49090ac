#pragma once
// The settings, in their fixed order: one row per setting with its type, its
// name (also its key in the defaults store), its setter, how it is read at
// construction (Stored: from the store with the default below as fallback;
// Fixed: always starts at the default; Custom: its own rule), how a change
// is written (Store: plain write under the key; Custom: its own handler) and
// its default. A file that expands the default column includes the
// enumerations' own headers and names the product defaults `PD`.
#include "product/SettingsEnumerations.h"
#include "product/TriggerKey.h"

#include <QString>
#include <QStringList>

#define VRL_SETTINGS_TABLE(X)                                                                                          \
    X(bool, usesTalvenoraAccount, setUsesTalvenoraAccount, Custom, Store, false)                                       \
    X(STTEngine, sttEngine, setSttEngine, Stored, Store, STTEngine::openAIPost)                                        \
    X(LiveDelay, liveDelay, setLiveDelay, Stored, Store, LiveDelay::low)                                               \
    X(ChineseVariant, chineseVariant, setChineseVariant, Stored, Store, ChineseVariant::simplified)                    \
    X(QStringList, dictationLanguages, setDictationLanguages, Custom, Custom, QStringList())                           \
    X(bool, keepConnectionWarm, setKeepConnectionWarm, Stored, Store, PD::keepConnectionWarm)                          \
    X(bool, usesHostedService, setUsesHostedService, Custom, Custom, false)                                            \
    X(DictationMode, dictationMode, setDictationMode, Stored, Store, DictationMode::rewrite)                           \
    X(CleanupModel, cleanupModel, setCleanupModel, Stored, Store, CleanupModel::automatic)                             \
    X(GuardStrictness, guardStrictness, setGuardStrictness, Stored, Store, GuardStrictness::normal)                    \
    X(bool, allowFormatting, setAllowFormatting, Stored, Store, PD::allowFormatting)                                   \
    X(bool, spokenCommands, setSpokenCommands, Stored, Store, PD::spokenCommands)                                      \
    X(bool, cjkSpacing, setCjkSpacing, Stored, Store, PD::cjkSpacing)                                                  \
    X(bool, skipLLMForShort, setSkipLLMForShort, Stored, Store, PD::skipLLMForShort)                                   \
    X(bool, skipLLMWhenClean, setSkipLLMWhenClean, Stored, Store, PD::skipLLMWhenClean)                                \
    X(bool, compactPrompt, setCompactPrompt, Stored, Store, PD::compactPrompt)                                         \
    X(bool, openAIPriorityTier, setOpenAIPriorityTier, Stored, Store, PD::openAIPriorityTier)                          \
    X(bool, skipVerifierWhenVerbatim, setSkipVerifierWhenVerbatim, Stored, Store, PD::skipVerifierWhenVerbatim)        \
    X(bool, useVyn, setUseVyn, Stored, Store, PD::useVyn)                                                              \
    X(double, llmTimeout, setLlmTimeout, Stored, Store, 6.0)                                                           \
    X(QString, dictionaryText, setDictionaryText, Stored, Store, QString())                                            \
    X(QString, replacementsText, setReplacementsText, Stored, Store, QString())                                        \
    X(bool, learnFromCorrections, setLearnFromCorrections, Stored, Store, true)                                        \
    X(QString, customInstructions, setCustomInstructions, Stored, Store, QString())                                    \
    X(QString, rewritePromptOverride, setRewritePromptOverride, Stored, Store, QString())                              \
    X(TriggerKey, triggerKey, setTriggerKey, Stored, Store, TriggerKey::fn)                                            \
    X(SecondaryTrigger, secondaryTrigger, setSecondaryTrigger, Fixed, Store, SecondaryTrigger::none)                   \
    X(bool, tapTogglesHandsFree, setTapTogglesHandsFree, Fixed, Store, true)                                           \
    X(bool, interceptTrigger, setInterceptTrigger, Fixed, Store, true)                                                 \
    X(double, holdThreshold, setHoldThreshold, Fixed, Store, 0.35)                                                     \
    X(double, maxDurationSeconds, setMaxDurationSeconds, Fixed, Store, double(PD::maximumRecording.count()))           \
    X(bool, doubleTapTranslates, setDoubleTapTranslates, Stored, Store, PD::doubleTapTranslates)                       \
    X(bool, tripleTapMeeting, setTripleTapMeeting, Stored, Store, true)                                                \
    X(bool, pasteLastShortcut, setPasteLastShortcut, Stored, Store, PD::pasteLastShortcut)                             \
    X(QString, translationLanguage, setTranslationLanguage, Stored, Store, PD::translationLanguage)                    \
    X(QStringList, translationFavorites, setTranslationFavorites, Custom, Custom, QStringList())                       \
    X(InsertionMethod, insertionMethod, setInsertionMethod, Stored, Store, InsertionMethod::automatic)                 \
    X(bool, smartSpacing, setSmartSpacing, Stored, Store, PD::smartSpacing)                                            \
    X(bool, restoreClipboard, setRestoreClipboard, Stored, Store, PD::restoreClipboard)                                \
    X(MicPreference, micPreference, setMicPreference, Stored, Store, MicPreference::systemDefault)                     \
    X(bool, keepMicWarm, setKeepMicWarm, Stored, Store, PD::keepMicWarm)                                               \
    X(bool, playSounds, setPlaySounds, Stored, Store, PD::playSounds)                                                  \
    X(bool, lowerOtherAudio, setLowerOtherAudio, Stored, Store, true)                                                  \
    X(bool, showPreview, setShowPreview, Stored, Store, PD::showPreview)                                               \
    X(bool, showIdleHandle, setShowIdleHandle, Stored, Store, PD::showIdleHandle)                                      \
    X(bool, saveHistory, setSaveHistory, Stored, Store, PD::saveHistory)                                               \
    X(bool, keepUsageStatistics, setKeepUsageStatistics, Custom, Store, PD::saveHistory)                               \
    X(QString, openAIBaseURL, setOpenAIBaseURL, Stored, Store, PD::openAIBaseURL)                                      \
    X(QString, anthropicBaseURL, setAnthropicBaseURL, Stored, Store, PD::anthropicBaseURL)                             \
    X(bool, hasCompletedSetup, setHasCompletedSetup, Stored, Store, false)                                             \
    X(bool, meetingRecordingWindowSeen, setMeetingRecordingWindowSeen, Stored, Store, false)
