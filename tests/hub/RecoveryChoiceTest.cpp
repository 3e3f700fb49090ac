// The saved-recordings card's descriptions of the recording folders and its
// choice of selection, over real archive folders.
#include "hub/pages/history/RecoveryChoice.h"
#include "hub/pages/history/SavedRecordingsCard.h"

#include "audio/RecordingArchive.h"
#include "ui/controls/PillSelect.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubPillButton.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A finished recording of `seconds` of 16 kHz audio.
QString recording(const QString& root, double seconds)
{
    RecordingArchive archive(16000, u"openai-post"_s, std::chrono::seconds(60), root);
    archive.append(QByteArray(qsizetype(seconds * 16000) * 2, '\0'));
    archive.close();
    return archive.directory();
}

}

TEST(RecoveryChoiceTest, DurationsAndTitles)
{
    const std::pair<double, const char*> cases[] = {
        {12.34, "12.3 s"}, {59.96, "60.0 s"}, {60, "1:00"}, {3599.9, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(RecoveryChoice::durationText(seconds), QString::fromUtf8(text)) << seconds;

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    RecoveryChoice choice;
    choice.readable = true;
    choice.date = QDateTime(QDate(2026, 3, 5), QTime(15, 4, 5));
    choice.seconds = 12.34;
    QString shown = choice.title(english);
    shown.replace(QChar(0x202F), u' '); // some locale data puts a narrow space before PM
    EXPECT_EQ(shown, u"Mar 5, 3:04:05 PM \u00B7 12.3 s"_s);
    choice.readable = false;
    choice.date.reset();
    EXPECT_EQ(choice.title(english), u"Unreadable recording \u00B7 Date unavailable"_s);
}

TEST(RecoveryChoiceTest, FoldersAreDescribedAndTheSelectionPrefersReadableOnes)
{
    QTemporaryDir root;
    const QString readable = recording(root.path(), 12.34);
    const RecoveryChoice good = RecoveryChoice::describe(readable);
    EXPECT_TRUE(good.readable);
    ASSERT_TRUE(good.seconds);
    EXPECT_NEAR(*good.seconds, 12.34, 0.001);
    ASSERT_TRUE(good.date);

    // No audio file: unreadable, dated by the folder.
    const QString broken = root.filePath(u"broken"_s);
    QDir().mkpath(broken);
    const RecoveryChoice bad = RecoveryChoice::describe(broken);
    EXPECT_FALSE(bad.readable);
    EXPECT_FALSE(bad.seconds);

    const QList<RecoveryChoice> choices{bad, good};
    EXPECT_EQ(RecoveryChoice::selection(choices, std::nullopt), readable);
    EXPECT_EQ(RecoveryChoice::selection(choices, broken), broken);
    EXPECT_EQ(RecoveryChoice::selection(choices, u"/gone"_s), readable);
    EXPECT_EQ(RecoveryChoice::selection({bad}, std::nullopt), broken);
    EXPECT_EQ(RecoveryChoice::selection({}, broken), std::nullopt);

    QStringList folders{broken, readable};
    bool busy = false;
    QStringList retried;
    QStringList revealed;
    SavedRecordingsCard card(
        SavedRecordingsCard::Actions{.folders = [&] { return folders; },
                                     .busy = [&] { return busy; },
                                     .retry = [&](const QString& folder) { retried.append(folder); },
                                     .discard = [] {},
                                     .reveal = [&](const QString& path) { revealed.append(path); }});
    EXPECT_EQ(card.heading()->text(), u"Your recordings are saved"_s);
    ASSERT_NE(card.picker(), nullptr);
    EXPECT_EQ(card.selected(), readable);
    card.retryButton()->click();
    EXPECT_EQ(retried, QStringList{readable});

    card.select(broken);
    EXPECT_FALSE(card.retryButton()->isEnabled());
    EXPECT_EQ(card.note()->text(), u"This recording can\u2019t be read. You can still inspect its files."_s);
    card.showButton()->click();
    EXPECT_EQ(revealed, QStringList{broken}); // no audio file: the folder itself

    busy = true;
    card.select(readable);
    EXPECT_FALSE(card.retryButton()->isEnabled());
    EXPECT_FALSE(card.discardButton()->isEnabled());
    EXPECT_TRUE(card.showButton()->isEnabled());

    folders = {readable};
    card.refreshChoices();
    EXPECT_EQ(card.heading()->text(), u"Your recording is saved"_s);
    EXPECT_EQ(card.picker(), nullptr);
}
