#pragma once
// The defaults and limits of the settings, part of the product's fixed values
// (SharedProduct.h) but in a header of their own: code that needs one default
// should not compile the language lists, the palette and every interface text.
#include <QString>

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
inline constexpr double maximumRecordingSeconds = 7200;
inline constexpr double translationFavoriteLimit = 4;
inline constexpr double silenceSeconds = 12;
inline constexpr double emptyResultNoticeMilliseconds = 300;
// The overlay warns once the time left is at most this many seconds.
inline constexpr double recordingLimitWarningSeconds = 60;
inline const QString talvenoraAccountAPI = QStringLiteral("https://account.talvenora.com/v0/location/us-east-1/users/");
inline const QString talvenoraAccountLogin = QStringLiteral("https://talvenora.com/quive/sign-in");
}

}
