#pragma once
// The wording about learning from corrections, in one place, so the
// dictionary page's banner and switch and the home page say the same thing
// for the same state: whether learning is available and on, and the state
// of the learned-words file.
#include "hub/pages/dictionary/DictionaryListModel.h"

#include <QStringList>
#include <optional>

namespace LearnedWordsCopy {

inline const QString explanation = QStringLiteral(
    "When you correct a misspelled name or term right after dictating, Talvenora Quive remembers the spelling for "
    "next time. Only the corrected word is saved, never your text.");
inline const QString availableExplanation = explanation;
inline const QString pausedExplanation = QStringLiteral(
    "Talvenora Quive doesn't learn from your edits in this version, because it can't yet tell your corrections "
    "apart from changes made by the app you're typing in.");
inline const QString pausedStatus = QStringLiteral("Paused");
inline const QString pausedStatusAccessibilityLabel = QStringLiteral("Learning from corrections is paused");
inline const QString savedWordsStillWork = QStringLiteral("The learned and edited words listed here still work.");
inline const QString manualPath = QStringLiteral("To teach Talvenora Quive a name or term, choose New word.");
inline const QString recoveredNotice = QStringLiteral(
    "The learned words file could not be read. A copy was kept and learning started a new list. Your manual "
    "dictionary is unchanged.");
inline const QString recoveredNoticeLearningOff = QStringLiteral(
    "The learned words file could not be read. A copy was kept and a new empty list was started. Your manual "
    "dictionary is unchanged.");
inline const QString readOnlyNotice = QStringLiteral(
    "Learned words couldn't be loaded. Your manual dictionary is unchanged; learning is paused until this is fixed.");
inline const QString readOnlyNoticeLearningOff = QStringLiteral(
    "The learned words couldn't be loaded and aren't used when you dictate. Your manual dictionary is unchanged.");
inline const QString partialNotice = QStringLiteral(
    "Some entries in the learned words file couldn't be loaded. The learned and edited words listed here still "
    "work. Learning is paused and learned words can't be changed here until the learned words file is fixed. Your "
    "manual dictionary is unchanged.");
inline const QString partialNoticeLearningOff = QStringLiteral(
    "Some entries in the learned words file couldn't be loaded. The learned and edited words listed here still "
    "work. Learned words can't be changed here until the learned words file is fixed. Your manual dictionary is "
    "unchanged.");

struct HeaderCopy {
    QString subtitle;
    bool showsSwitch = false;
    std::optional<QString> status;
    std::optional<QString> statusAccessibilityLabel;
    std::optional<QString> notice;
    std::optional<QString> savedWordsLine;
    std::optional<QString> manualPath;
    QStringList visibleTexts() const;
    bool operator==(const HeaderCopy&) const = default;
};

bool noticeLearningOn(bool automaticLearningAvailable, bool learnFromCorrections);
std::optional<QString> noticeText(DictionaryListModel::Notice notice, bool learningOn);
HeaderCopy headerCopy(bool automaticLearningAvailable, bool learnFromCorrections, DictionaryListModel::Notice notice);
// The same decision for what the model knows: whether learning is available
// and the store's notice.
HeaderCopy headerCopy(const DictionaryListModel& model, bool learnFromCorrections);
// The badge a word row carries after the word: none for a manual word.
std::optional<QString> badge(DictionaryListModel::Kind kind);

}
