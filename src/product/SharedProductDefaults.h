#pragma once
// The defaults and limits of the settings, part of the product's fixed values
// (SharedProduct.h) but in a header of their own: code that needs one default
// should not compile the language lists, the palette and every interface text.
#include <QString>

#include <chrono>

namespace SharedProduct {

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
// Base addresses: https, host only, no trailing slash.
inline const QString openAIBaseURL = QStringLiteral("https://api.openai.com");
inline const QString anthropicBaseURL = QStringLiteral("https://api.anthropic.com");
// The setting `maxDurationSeconds` stores it as seconds.
inline constexpr std::chrono::seconds maximumRecording{7200};
inline constexpr double translationFavoriteLimit = 4;
// Quiet time after which a recording finishes by itself.
inline constexpr std::chrono::seconds silence{12};
// Audible speech from which an empty result tells the user so.
inline constexpr std::chrono::milliseconds emptyResultNotice{300};
// The overlay warns once the time left is at most this.
inline constexpr std::chrono::seconds recordingLimitWarning{60};
inline const QString talvenoraAccountAPI = QStringLiteral("https://account.talvenora.com/v0/location/us-east-1/users/");
inline const QString talvenoraAccountLogin = QStringLiteral("https://talvenora.com/quive/sign-in");
}

}
