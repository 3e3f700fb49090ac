#pragma once
// The few things the settings need from the product constants, the language
// lists and the key store, all reached through this one private header. When
// those parts are present in the tree the namespaces below are aliases of
// SharedProduct's and the functions forward to them; the INTERIM definitions
// in the #else branches only stand in while they are being built alongside,
// and go once they are merged.
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

#if __has_include("foundation/SharedProduct.h")
#include "foundation/SharedProduct.h"
#define VRL_SETTINGS_HAVE_PRODUCT 1
#endif

namespace SettingsNeighbours {

#ifdef VRL_SETTINGS_HAVE_PRODUCT
namespace Defaults = SharedProduct::Defaults;
namespace Copy = SharedProduct::Copy;
#else
// INTERIM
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
inline const QString translationLanguage = QStringLiteral("en");
inline const QString openAIBaseURL = QStringLiteral("https://api.openai.com");
inline const QString anthropicBaseURL = QStringLiteral("https://api.anthropic.com");
inline constexpr double maximumRecordingSeconds = 7200;
inline constexpr double translationFavoriteLimit = 4;
}

namespace Copy {
inline const QString fullRewriteHelp = QStringLiteral("Improve wording, use short paragraphs and list action items "
                                                     "when helpful. Keep your meaning and details. Takes a little "
                                                     "longer.");
inline const QString lightRewriteHelp = QStringLiteral("Fix punctuation, fillers and false starts. Keep your wording.");
inline const QString localRewriteHelp = QStringLiteral("Remove fillers locally without sending text for cleanup.");
inline const QString verbatimHelp = QStringLiteral("Keep the words returned by the transcriber.");
inline const QString shortcutReserved = QStringLiteral("This shortcut is reserved. Choose different keys.");
inline const QString shortcutOneKey = QStringLiteral("Press one key with your modifier keys, then release them.");
}
#endif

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

// One key of the build information compiled into the executable (the
// ":/build/Info.json" resource the application's bundle description reads).
std::optional<QJsonValue> buildInformation(const QString& key);

}
