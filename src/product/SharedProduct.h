#pragma once
// The product's fixed values in one place: its name and typeface, the page
// identifiers and onboarding titles, the built-in language lists, the colour
// palette, the window and overlay metrics, the defaults and limits of the
// settings (SharedProductDefaults.h), and the fixed English interface texts (shown through the
// interface-language lookup, which finds translations by this exact English
// wording, typographic characters included).
//
// Strings are inline variables so that any file including this header sees
// them initialised before its own static values.
#include "product/DictationLanguage.h"
#include "product/SharedProductDefaults.h"
#include "product/TranslationLanguage.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace SharedProduct {

inline const QString name = QStringLiteral("Talvenora Quive");
inline const QString fontFamily = QStringLiteral("Inter");

// Built once, on first use, and shared by every thread afterwards.
const QStringList& navigation();
const QStringList& onboardingSteps();
const QList<DictationLanguage>& recognitionLanguages();
const QList<TranslationLanguage>& translationLanguages();

// One colour in the light and the dark appearance: 0xRRGGBB plus opacity.
struct Palette {
    unsigned light;
    unsigned dark;
    double lightAlpha;
    double darkAlpha;
};

inline constexpr Palette green{0x055D4F, 0x68D6B9, 1, 1};
inline constexpr Palette buttonGreen{0x055D4F, 0x055D4F, 1, 1};
inline constexpr Palette greenHover{0x044137, 0x044137, 1, 1};
inline constexpr Palette mint{0x00D0AF, 0x00D0AF, 1, 1};
inline constexpr Palette flag{0xB3261E, 0xFF9187, 1, 1};
inline constexpr Palette amber{0x8A5A00, 0xEFC275, 1, 1};
inline constexpr Palette cream{0xFAF8F5, 0x131416, 1, 1};
inline constexpr Palette card{0xFFFFFF, 0x1B1D20, 1, 1};
inline constexpr Palette ink{0x0C0C0C, 0xF4F4F3, 1, 1};
inline constexpr Palette body{0x1F1D1B, 0xD7D8DA, 1, 1};
inline constexpr Palette helper{0x6E7176, 0x9B9EA3, 1, 1};
inline constexpr Palette eyebrow{0x6E6558, 0x9B9EA3, 1, 1};
inline constexpr Palette rail{0xF2EFEA, 0x18191C, 1, 1};
inline constexpr Palette overlayCard{0x1D1A1A, 0x1D1A1A, 1, 1};
inline constexpr Palette overlayBlack{0x000000, 0x000000, 1, 1};
inline constexpr Palette overlayText{0xFFFFFF, 0xFFFFFF, 1, 1};
inline constexpr Palette line{0x000000, 0xFFFFFF, 0.05, 0.09};
inline constexpr Palette line2{0x000000, 0xFFFFFF, 0.12, 0.2};
inline constexpr Palette field{0x000000, 0xFFFFFF, 0.42, 0.34};
inline constexpr Palette greenSoft{0x055D4F, 0x68D6B9, 0.06, 0.06};
inline constexpr Palette greenLine{0x055D4F, 0x68D6B9, 0.22, 0.22};
inline constexpr Palette selection{0x055D4F, 0x68D6B9, 0.09, 0.09};
inline constexpr Palette hover{0x000000, 0xFFFFFF, 0.035, 0.05};

namespace Metrics {
// Points, except overlayBarCount, which counts the overlay's waveform bars.
inline constexpr double railWidth = 200;
inline constexpr double windowWidth = 820;
inline constexpr double windowHeight = 640;
inline constexpr double minimumWidth = 720;
inline constexpr double minimumHeight = 560;
inline constexpr double contentWidth = 760;
inline constexpr double pageHorizontal = 32;
inline constexpr double pageTop = 20;
inline constexpr double pageBottom = 32;
inline constexpr double pageGap = 18;
inline constexpr double radius = 8;
inline constexpr double cardRadius = 12;
inline constexpr double cardPadding = 20;
inline constexpr double heroPadding = 24;
inline constexpr double headerSize = 24;
inline constexpr double heroSize = 26;
inline constexpr double bodySize = 14;
inline constexpr double helperSize = 12;
inline constexpr double railTypeSize = 13.5;
inline constexpr double railRowHeight = 32;
inline constexpr double brandSize = 14;
inline constexpr double brandIconSize = 24;
inline constexpr double activityValueSize = 22;
inline constexpr double onboardingWidth = 920;
inline constexpr double onboardingHeight = 720;
inline constexpr double onboardingMinimumHeight = 600;
inline constexpr double onboardingBreakpoint = 820;
inline constexpr double onboardingContentWidth = 1060;
inline constexpr double onboardingPadding = 32;
inline constexpr double onboardingColumnGap = 38;
inline constexpr double onboardingHeadingSize = 31;
inline constexpr double overlayBarWidth = 236;
inline constexpr double overlayBarHeight = 40;
inline constexpr double overlayBarCount = 27;
inline constexpr double overlayResultShortWidth = 420;
inline constexpr double overlayResultLongWidth = 560;
inline constexpr double overlayPreviewMaximum = 360;
inline constexpr double overlayHandleWidth = 40;
inline constexpr double overlayHandleHeight = 6;
inline constexpr double cardGap = 12;
inline constexpr double headerGap = 4;
inline constexpr double headerBottom = 4;
inline constexpr double preferencesHeaderBottom = 20;
inline constexpr double settingControlGap = 16;
inline constexpr double settingVertical = 6;
inline constexpr double historySearchWidth = 220;
inline constexpr double historySearchHeight = 30;
}

namespace Copy {
// "{seconds}" in recordingLimitWarning is replaced by the whole seconds left.
inline const QString home = QStringLiteral("Home");
inline const QString history = QStringLiteral("History");
inline const QString dictionary = QStringLiteral("Dictionary");
inline const QString preferences = QStringLiteral("Preferences");
inline const QString searchDictations = QStringLiteral("Search dictations");
inline const QString preferencesSubtitle = QStringLiteral("A few things to make dictation yours.");
inline const QString activity = QStringLiteral("Activity");
inline const QString wordsWritten = QStringLiteral("Words written");
inline const QString timeDictating = QStringLiteral("Time dictating");
inline const QString speakingPace = QStringLiteral("Speaking pace");
inline const QString timeSaved = QStringLiteral("Est. time saved");
inline const QString extraTime = QStringLiteral("Est. extra time");
inline const QString recent = QStringLiteral("Recent");
inline const QString viewAll = QStringLiteral("View all");
inline const QString recentEmpty = QStringLiteral("Your recent dictations will appear here.");
inline const QString moreOptions = QStringLiteral("More options");
inline const QString shortcutHelp = QStringLiteral("Press to start. Press again to finish.");
inline const QString silenceHelp = QStringLiteral("Recording finishes automatically after 12 seconds of silence.");
inline const QString languageHelp = QStringLiteral("Dictate in any language you select.");
inline const QString soundHelp = QStringLiteral("A soft cue when recording starts and stops.");
inline const QString fullRewriteHelp
    = QStringLiteral("Improve wording, use short paragraphs and list action items when helpful. Keep your meaning and "
                     "details. Takes a little longer.");
inline const QString lightRewriteHelp = QStringLiteral("Fix punctuation, fillers and false starts. Keep your wording.");
inline const QString localRewriteHelp = QStringLiteral("Remove fillers locally without sending text for cleanup.");
inline const QString verbatimHelp = QStringLiteral("Keep the words returned by the transcriber.");
inline const QString exampleTitle = QStringLiteral("Example");
inline const QString fullRewriteExample
    = QStringLiteral("I may send the draft tomorrow. Please check the numbers first.");
inline const QString lightRewriteExample
    = QStringLiteral("I may send the draft tomorrow, and please check the numbers first.");
inline const QString verbatimExample
    = QStringLiteral("Um I may send the draft tomorrow and please check the numbers first.");
inline const QString examplePreservation = QStringLiteral("Keeps “may” and “tomorrow” — your meaning stays yours.");
inline const QString exampleVerbatimHelp
    = QStringLiteral("Keeps the transcription as received, including the transcriber's punctuation.");
inline const QString emptyResultNotice = QStringLiteral("Didn’t catch that — try again");
inline const QString recordingLimitWarning = QStringLiteral("Recording limit in {seconds} seconds — audio is saved");
inline const QString translationFavoritesHelp
    = QStringLiteral("Pick up to four languages. While a translation is recording, press 1–4 to switch between them.");
inline const QString shortcutChange = QStringLiteral("Change shortcut");
inline const QString shortcutCaptureHelp
    = QStringLiteral("Press the keys together, then release them. Dictation is paused while you choose.");
inline const QString shortcutCapturePrompt = QStringLiteral("Press your shortcut");
inline const QString shortcutReserved = QStringLiteral("This shortcut is reserved. Choose different keys.");
inline const QString shortcutUnavailable = QStringLiteral("These keys are already in use. Choose different keys.");
inline const QString shortcutOneKey = QStringLiteral("Press one key with your modifier keys, then release them.");
inline const QString resetTitle = QStringLiteral("Reset app");
inline const QString resetAction = QStringLiteral("Reset app…");
inline const QString resetHelp = QStringLiteral("Erase local data and start setup again. This cannot be undone.");
inline const QString resetConfirmationTitle = QStringLiteral("Reset Talvenora Quive?");
inline const QString resetConfirmAction = QStringLiteral("Reset and quit");
inline const QString resetConfirmation = QStringLiteral(
    "Permanently delete this app’s settings, saved sign-in and provider keys, dictionary, history, recovery "
    "recordings, caches and logs from this computer, including unsaved changes. Quive will quit; open it again to "
    "start setup. Your online account, OS permissions and launch-at-login choice stay unchanged.");
inline const QString resetFailureTitle = QStringLiteral("Reset could not finish");
inline const QString resetFailureBody = QStringLiteral(
    "Some local data may already have been removed. Quive will quit. Open it again and retry Reset app.");
}

}
