#pragma once
// The small pure models of the home page: the setup card's rows, the
// shortcut card's rows, the recent section's texts, the learning card's
// state and the layout arithmetic. English texts, shown through L10n::show
// unless a value is marked as display text.
#include "history/HistoryItem.h"
#include "hub/pages/home/HomeSetupItem.h"
#include "hub/pages/home/HomeShortcutRow.h"
#include "product/MicPreference.h"
#include "product/SettingsEnumerations.h"
#include "product/TriggerKey.h"

#include "learning/store/LearnedTermStore.h"

#include <QTimeZone>
#include <optional>

namespace HomeSetup {
inline const QString heading = QStringLiteral("Your setup");
inline const QString checkSetup = QStringLiteral("Check setup");
QList<HomeSetupItem> items(DictationMode mode, const QString& languageSummary, const QString& translationLanguage,
                           MicPreference microphone);
QString microphone(MicPreference preference);
QString translation(const QString& code);
}

namespace HomeShortcuts {
inline const QString heading = QStringLiteral("Shortcuts");
QStringList triggerCaps(const TriggerKey& key);
QList<HomeShortcutRow> rows(const TriggerKey& key, bool doubleTapTranslates, bool pasteLastShortcut);
}

namespace HomeRecentFormat {
struct Meta {
    std::optional<QString> app;
    std::optional<QString> mode;
    std::optional<QString> translation;
    bool operator==(const Meta&) const = default;
};
inline const QString heading = QStringLiteral("Recent");
inline const QString viewAll = QStringLiteral("View all");
inline const QString empty = QStringLiteral("Your recent dictations will appear here.");
inline const QString historyOff = QStringLiteral("History is off. Your dictations won’t be saved here.");
inline constexpr int count = 3;
// The newest `count` items, newest first.
QList<HistoryItem> items(const QList<HistoryItem>& history);
// The short time on the same local day as `now`, else the month and day.
QString time(const QDateTime& date, const QDateTime& now, const QTimeZone& zone, const QString& locale);
std::optional<QString> translationLanguage(const QString& mode);
Meta meta(const HistoryItem& item);
}

namespace HomeLearning {
struct State {
    enum class Kind { on, paused, off } kind = Kind::off;
    int count = 0;
    QStringList chips;
    bool operator==(const State&) const = default;
};
inline const QString pausedTitle = QStringLiteral("Learning from corrections is paused");
inline const QString whyPaused = QStringLiteral("Why paused?");
inline const QString offTitle = QStringLiteral("Automatic learning is off");
inline const QString offBody = QStringLiteral("Words you correct after a dictation can be added to your dictionary.");
inline const QString turnOn = QStringLiteral("Turn on");
inline const QString review = QStringLiteral("Review");
inline const QString monthLabel = QStringLiteral("this month, from your corrections");
inline const QString pausedExplanation = QStringLiteral(
    "Talvenora Quive doesn't learn from your edits in this version, because it can't yet tell your corrections apart "
    "from changes made by the app you're typing in.");
inline constexpr int maximumChips = 3;
using Term = LearnedTermStore::Term;
QString monthPrefix(const QDateTime& now, const QTimeZone& zone);
// Learned (not edited) terms created this local month, newest first.
QList<Term> learnedThisMonth(const QList<Term>& terms, const QDateTime& now, const QTimeZone& zone);
State state(bool available, bool learnFromCorrections, const QList<Term>& terms, const QDateTime& now,
            const QTimeZone& zone);
QString unit(int count);
}

namespace HomeLayout {
inline constexpr double sideWidth = 208;
// Parts of the page a seeded scroll can bring into view.
inline const QString learningAnchor = QStringLiteral("home-learning");
inline const QString activityListAnchor = QStringLiteral("home-activity-list");
inline constexpr double stickyTop = 16;
// The environment's main width when set, else the page's own plus its padding.
double mainPaneWidth(double environmentMainWidth, double measuredPage);
bool showsSideColumn(double environmentMainWidth, double measuredPage);
// How far the side column moves down its row so it stays `stickyTop` below
// the top of the scrolling area, never past the row's bottom; 0 without a
// viewport or with sizes that are not finite.
double stickyOffset(std::optional<double> viewportTop, double rowTop, double rowHeight, double columnHeight);
}
