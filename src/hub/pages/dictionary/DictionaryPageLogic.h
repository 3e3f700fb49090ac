#pragma once
// What the dictionary page decides without drawing: its fixed texts, the
// banner lines, the title menu, the number of chip columns, the empty state,
// how a chip is named in labels and toasts, and how a removal is undone.
#include "hub/pages/dictionary/DictionaryGridModel.h"
#include "learning/dictionary/DictionaryTexts.h"

#include <QStringList>
#include <optional>
#include <vector>

struct DictionaryNoticeBanner {
    QStringList lines;
    bool warning = false;
    bool operator==(const DictionaryNoticeBanner&) const = default;
};

struct DictionaryTitleMenuItem {
    enum class Kind { clearLearned, importFromFile, manage, separator };
    Kind kind = Kind::separator;
    bool enabled = true;
    std::optional<QString> title() const;
    bool operator==(const DictionaryTitleMenuItem&) const = default;
};

namespace DictionaryPageLogic {

inline const QString wordSheetID = QStringLiteral("dictionary-word");
inline const QString manageSheetID = QStringLiteral("dictionary-manage");
inline constexpr double twoColumnMaxMainWidth = 700;
inline constexpr double oneColumnBelowMainWidth = 460;

inline const QString pageTitle = QStringLiteral("Dictionary");
inline const QString learnToggleTitle = QStringLiteral("Learn from corrections");
inline const QString learnToggleAccessibilityLabel = QStringLiteral("Learn words from corrections");
inline const QString newWord = QStringLiteral("New word");
inline const QString moreActions = QStringLiteral("More actions");
inline const QString searchPlaceholder = QStringLiteral("Search words");
inline const QString clearSearch = QStringLiteral("Clear search");
inline const QString importTitle = QStringLiteral("Import from file\u2026");
inline const QString importHelp
    = QStringLiteral("Add terms from a text file, one per line. Lines starting with # are ignored.");
inline const QString importPrompt = QStringLiteral("Import");
inline const QString importMessage = QStringLiteral("Choose a text file with one term per line.");
inline const QString learningOffLine = QStringLiteral(
    "Automatic learning is off. Words already in your dictionary keep working; corrections you make won\u2019t add "
    "new ones.");
inline const QString clearAlertTitle = QStringLiteral("Clear learned words");
inline const QString clearAlertMessage
    = QStringLiteral("Remove every learned word? Words you added or edited yourself stay.");
inline const QString undo = QStringLiteral("Undo");
inline const QString edit = QStringLiteral("Edit");

QString learnToggleTooltip(bool available);
std::optional<QString> privacyLine(bool hasCoordinator, bool available);
QString readOnlyNotice(DictionaryListModel::Notice notice, bool available, bool learnFromCorrections);
std::optional<DictionaryNoticeBanner> banner(bool hasCoordinator, bool available, bool learnFromCorrections,
                                             DictionaryListModel::Notice notice);
std::vector<DictionaryTitleMenuItem> titleMenu(bool hasCoordinator, bool hasLearned, bool canChange);
int columnCount(double mainWidth);
double mainWidth(double contentWidth);
std::optional<DictionaryGridModel::EmptyLines> emptyLines(const DictionaryGridModel& grid, bool available);
bool needsReveal(const QString& chipID, const std::vector<DictionaryGridModel::Chip>& visible);

QString displayText(const DictionaryGridModel::Chip& chip);
QString editLabel(const DictionaryGridModel::Chip& chip);
QString moreLabel(const DictionaryGridModel::Chip& chip);
QString removedToast(const DictionaryGridModel::Chip& chip);
QString iconTooltip(const DictionaryGridModel::Chip& chip, const QString& language);
std::optional<QString> shortDay(const QString& day, const QString& language);
QString symbol(DictionaryGridModel::MenuAction action);

// A manual word or rule is removed by editing the texts (and can be undone);
// a learned or edited term through the store.
struct TextRemoval {
    DictionaryTexts before;
    DictionaryTexts after;
};
std::optional<TextRemoval> removal(const DictionaryGridModel::Chip& chip, const DictionaryTexts& current);
// Only while nothing else changed the texts since, so Undo never overwrites
// a later edit.
std::optional<DictionaryTexts> undoRemoval(const DictionaryTexts& before, const DictionaryTexts& after,
                                           const DictionaryTexts& current);
std::optional<QString> removalToast(LearnedTermStore::ChangeOutcome outcome, const DictionaryGridModel::Chip& chip,
                                    const QString& readOnlyNotice);

}
