#pragma once
// INTERIM: the few things the settings need from parts that are being built
// alongside them (the product constants and language lists, the key store,
// the build information). Everything the
// settings read from those parts goes through this one private header, so
// that switching to the real parts touches only this file and its .cpp:
// the two namespaces become aliases of SharedProduct::Defaults and
// SharedProduct::Copy, and the functions forward.
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

namespace SettingsNeighbours {

namespace Defaults {
inline constexpr bool keepConnectionWarm = true;
inline constexpr bool keepMicWarm = false;
inline constexpr bool allowFormatting = false;
inline constexpr bool spokenCommands = true;
inline constexpr bool cjkSpacing = true;
inline constexpr bool skipLLMForShort = true;
inline constexpr bool skipLLMWhenClean = true;
inline constexpr bool compactPrompt = true;
inline constexpr bool skipVerifierWhenVerbatim = true;
inline constexpr bool useVyn = true;
inline constexpr bool doubleTapTranslates = true;
inline constexpr bool pasteLastShortcut = true;
inline constexpr bool smartSpacing = true;
inline constexpr bool restoreClipboard = true;
inline constexpr bool playSounds = true;
inline constexpr bool saveHistory = true;
inline constexpr bool showPreview = false;
inline constexpr bool showIdleHandle = false;
inline constexpr bool openAIPriorityTier = true;
inline constexpr const char16_t* translationLanguage = u"en";
inline constexpr const char16_t* openAIBaseURL = u"https://api.openai.com";
inline constexpr const char16_t* anthropicBaseURL = u"https://api.anthropic.com";
inline constexpr double maximumRecordingSeconds = 7200;
inline constexpr double translationFavoriteLimit = 4;
}

namespace Copy {
inline constexpr const char16_t* fullRewriteHelp = u"Improve wording, use short paragraphs and list action items when "
                                                   u"helpful. Keep your meaning and details. Takes a little longer.";
inline constexpr const char16_t* lightRewriteHelp = u"Fix punctuation, fillers and false starts. Keep your wording.";
inline constexpr const char16_t* localRewriteHelp = u"Remove fillers locally without sending text for cleanup.";
inline constexpr const char16_t* verbatimHelp = u"Keep the words returned by the transcriber.";
inline constexpr const char16_t* shortcutReserved = u"This shortcut is reserved. Choose different keys.";
inline constexpr const char16_t* shortcutOneKey = u"Press one key with your modifier keys, then release them.";
}

// The dictation languages: the codes of the built-in list, in list order.
QStringList dictationLanguageCodes();
// Known codes only, each once, first occurrence first; the system default
// list when nothing is left.
QStringList normalizedDictationLanguages(const QStringList& codes);
QStringList systemDefaultDictationLanguages();
// The language's own name, or the code itself when it is not in the list.
QString dictationLanguageName(const QString& code);
// The English name of a listed dictation language; absent for other codes.
std::optional<QString> dictationLanguageEnglishName(const QString& code);

// The codes of the built-in translation targets, in list order.
QStringList translationTargetCodes();

// Whether the key store holds (or the environment supplies) an Anthropic key.
bool anthropicKeyAvailable();

// The folder a fixture run logs into; absent in an ordinary run.
std::optional<QString> fixtureLogDirectory();

// One key of the build information compiled into the executable.
std::optional<QJsonValue> buildInformation(const QString& key);

}
