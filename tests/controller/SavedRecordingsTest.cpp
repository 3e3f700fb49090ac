// Saved recordings as the controller lists, looks up and deletes them, over
// real archives in a temporary folder.
#include "controller/recordings/SavedRecordings.h"

#include "audio/RecordingArchive.h"

#include "support/TextTestPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
struct SavedRecordingsTest : ::testing::Test {
    QTemporaryDir temp;

    // A saved recording with audio; complete when it got its transcript.
    QString saved(bool complete, std::optional<QString> mode = std::nullopt)
    {
        RecordingArchive archive(16000, QStringLiteral("openai-live"), 60s, temp.path(), std::nullopt, mode);
        archive.append(QByteArray(3200, '\1'));
        if (complete)
            archive.recordTranscript(QStringLiteral("hello"), 0);
        archive.checkpoint();
        return archive.directory();
    }
};
}

TEST_F(SavedRecordingsTest, TheListingCountsTheRecordingsInWords)
{
    EXPECT_FALSE(SavedRecordings::list(temp.path()).available());
    EXPECT_EQ(SavedRecordings::list(temp.path()).message, std::nullopt);
    saved(false);
    EXPECT_EQ(SavedRecordings::list(temp.path()).message, QStringLiteral("1 saved recording available to retry"));
    saved(false);
    const auto listing = SavedRecordings::list(temp.path());
    EXPECT_EQ(listing.folders.size(), 2);
    EXPECT_EQ(listing.message, QStringLiteral("2 saved recordings available to retry"));

    EXPECT_TRUE(SavedRecordings::discardAll(listing.folders));
    EXPECT_FALSE(SavedRecordings::list(temp.path()).available());
}

TEST_F(SavedRecordingsTest, ARecordingInUseIsNeitherListedNorDiscarded)
{
    const QString free = saved(false);
    RecordingArchive held(16000, QStringLiteral("openai-live"), 60s, temp.path());
    held.append(QByteArray(320, '\1'));
    held.checkpoint();
    EXPECT_EQ(SavedRecordings::list(temp.path()).folders, QStringList{free});
    EXPECT_FALSE(SavedRecordings::discardAll({free, held.directory()}));
    EXPECT_TRUE(QFileInfo::exists(held.directory()));
    EXPECT_FALSE(QFileInfo::exists(free));
}

TEST_F(SavedRecordingsTest, LookUpsMatchTheFolderHoweverItIsWritten)
{
    const QString folder = saved(false);
    const QStringList listed = SavedRecordings::list(temp.path()).folders;
    const QString spelledOtherwise = temp.path() + QStringLiteral("/./") + QFileInfo(folder).fileName() + u'/';
    EXPECT_TRUE(SavedRecordings::sameDirectory(folder, spelledOtherwise));
    EXPECT_EQ(SavedRecordings::savedRecording(spelledOtherwise, listed), folder);
    EXPECT_EQ(SavedRecordings::savedRecording(temp.path() + QStringLiteral("/missing"), listed), std::nullopt);
    // A failure naming a folder that is not listed still retries it while it holds audio.
    EXPECT_EQ(SavedRecordings::retryAddress(folder, {}), folder);
    EXPECT_EQ(SavedRecordings::retryAddress(temp.path() + QStringLiteral("/missing"), listed), std::nullopt);
    EXPECT_EQ(SavedRecordings::retryAddress(std::nullopt, listed), std::nullopt);
}

TEST_F(SavedRecordingsTest, OnlyACompleteDictationRecordingBehindACardMayGo)
{
    EXPECT_TRUE(SavedRecordings::cardRecordingDisposable(saved(true, QStringLiteral("clean"))));
    EXPECT_TRUE(SavedRecordings::cardRecordingDisposable(saved(true)));
    EXPECT_FALSE(SavedRecordings::cardRecordingDisposable(saved(false, QStringLiteral("clean"))));
    EXPECT_FALSE(SavedRecordings::cardRecordingDisposable(saved(true, SavedRecordings::meetingTranscriptMode)));
    EXPECT_FALSE(SavedRecordings::cardRecordingDisposable(temp.path() + QStringLiteral("/missing")));
}
