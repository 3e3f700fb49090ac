#include "meeting/export/MeetingExportStore.h"

#include "core/error/CancellationError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

const QTimeZone newYork(QByteArrayLiteral("America/New_York"));
const QDateTime tenAm(QDate(2026, 11, 1), QTime(10, 0), newYork);
const QString plainFolder = u"2026-11-01 10-00 -0500 - Meeting"_s;

QByteArray samples(qsizetype bytes, char fill = '\x11')
{
    return QByteArray(bytes, fill);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MeetingExportStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString library() const { return dir.filePath(u"Meetings"_s); }

    // Every piece of work handed to the store so far has run.
    void settle()
    {
        for (int attempt = 0; attempt < 40; ++attempt) {
            if (store.waitForLocalStaging())
                return;
        }
        FAIL() << "the store's queue did not settle";
    }

    QUuid begin(bool expectsApp = true, const QString& source = QString())
    {
        const QUuid id = QUuid::createUuid();
        EXPECT_TRUE(store.begin(id, tenAm, newYork, source, expectsApp));
        return id;
    }

    // Finishes the transcript and returns the sealed folder (empty when none).
    QString finish(const QUuid& id, bool appComplete = true, const QString& text = u"Speaker 1: Hi."_s)
    {
        store.finishAudio(id, appComplete);
        auto saved = std::make_shared<QString>();
        store.finishTranscript(id, text, {}, std::nullopt, std::nullopt,
                               [saved](const QString& folder) { *saved = folder; });
        settle();
        return *saved;
    }

    QString microphoneFile(const QByteArray& bytes)
    {
        const QString path = dir.filePath(u"audio-%1.pcm"_s.arg(++m_files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QStringList visibleEntries() const
    {
        return QDir(library()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
    MeetingExportStore store{dir.filePath(u"Meetings"_s)};

private:
    int m_files = 0;
};

}

TEST_F(MeetingExportStoreTest, AMeetingIsSealedIntoOneDatedFolder)
{
    EXPECT_FALSE(store.hasSavedMeeting());
    EXPECT_FALSE(QDir(library()).exists());
    const QUuid id = begin(true, u"Video Call"_s);
    store.setDetails(id, {.title = u"Weekly sync"_s, .participants = u"Ada, Grace"_s, .about = u""_s});
    store.appendAppAudio(id, samples(3200, '\x01'), 16000);
    store.appendAppAudio(id, samples(1600, '\x02'), 16000);
    const QByteArray mic = samples(64'000 * 3 + 6, '\x03');
    store.stageMicrophone(id, microphoneFile(mic), 16000);
    settle();
    const QString staging = library() + u"/.pending/"_s + id.toString(QUuid::WithoutBraces).toUpper();
    EXPECT_TRUE(QFile::exists(staging + u"/app.wav"_s));
    EXPECT_EQ(QFileInfo(library()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    const QString folder = finish(id);
    EXPECT_EQ(folder, library() + u"/2026-11-01 10-00 -0500 - Weekly sync"_s);
    EXPECT_FALSE(QDir(staging).exists());
    EXPECT_TRUE(store.hasSavedMeeting());

    const QByteArray app = readAll(folder + u"/app.wav"_s);
    ASSERT_EQ(app.size(), 44 + 4800);
    EXPECT_EQ(app.first(44), MeetingExportStore::wavHeader(16000, 4800));
    EXPECT_EQ(app.mid(44), samples(3200, '\x01') + samples(1600, '\x02'));
    EXPECT_EQ(readAll(folder + u"/microphone.wav"_s), MeetingExportStore::wavHeader(16000, quint32(mic.size())) + mic);
    const QString transcript = QString::fromUtf8(readAll(folder + u"/transcript.md"_s));
    EXPECT_TRUE(transcript.startsWith(u"# 2026-11-01 10:00 -0500 - Weekly sync\n\n"_s));
    EXPECT_TRUE(transcript.contains(u"\n\nParticipants: Ada, Grace\n\n"_s));
    EXPECT_FALSE(transcript.contains(u"unavailable"_s));
    EXPECT_TRUE(transcript.endsWith(u"## Transcript\n\nSpeaker 1: Hi.\n"_s));

    // Calls after the seal change nothing.
    store.discard(id);
    store.appendAppAudio(id, samples(100), 16000);
    settle();
    EXPECT_TRUE(QFile::exists(folder + u"/transcript.md"_s));
    EXPECT_EQ(readAll(folder + u"/app.wav"_s).size(), 44 + 4800);
}

TEST_F(MeetingExportStoreTest, ApplicationAudioChunksAndTheirOutcome)
{
    struct Case {
        const char* name;
        std::vector<std::pair<qsizetype, double>> chunks;
        bool appComplete;
        qsizetype expectedBytes; // 0: no app.wav
        bool warning;
    };
    const std::vector<Case> cases = {
        {"refused chunks count nowhere",
         {{3, 16000}, {0, 16000}, {320, 7999}, {320, 192001}, {320, qQNaN()}},
         true,
         0,
         true},
        {"the lowest and highest rates", {{320, 8000}}, true, 320, false},
        {"the highest rate", {{320, 192000}}, true, 320, false},
        {"a change of rate stops the track", {{320, 16000}, {640, 16000}, {320, 48000}, {320, 16000}}, true, 960, true},
        {"a track that did not end naturally", {{320, 16000}}, false, 320, true},
    };
    for (const auto& c : cases) {
        const QUuid id = begin();
        for (const auto& [bytes, rate] : c.chunks)
            store.appendAppAudio(id, samples(bytes), rate);
        store.stageMicrophone(id, microphoneFile(samples(320)), 16000);
        const QString folder = finish(id, c.appComplete);
        ASSERT_FALSE(folder.isEmpty()) << c.name;
        const QByteArray app = readAll(folder + u"/app.wav"_s);
        EXPECT_EQ(QFile::exists(folder + u"/app.wav"_s), c.expectedBytes > 0) << c.name;
        if (c.expectedBytes > 0) {
            EXPECT_EQ(app.size(), 44 + c.expectedBytes) << c.name;
            EXPECT_EQ(qFromLittleEndian<quint32>(app.constData() + 40), quint32(c.expectedBytes)) << c.name;
        }
        const QString transcript = QString::fromUtf8(readAll(folder + u"/transcript.md"_s));
        EXPECT_EQ(transcript.contains(u"Meeting app audio may be partial or unavailable."_s), c.warning) << c.name;
        QDir(folder).removeRecursively();
    }
}

TEST_F(MeetingExportStoreTest, MicrophoneRecordingsThatAreNotWhole)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> recording;
        double rate;
    };
    const std::vector<Case> cases = {
        {"empty recording", QByteArray(), 16000},
        {"odd byte count", samples(321), 16000},
        {"no recording file", std::nullopt, 16000},
        {"rate out of range", samples(320), 4000},
    };
    for (const auto& c : cases) {
        const QUuid id = begin(false);
        store.stageMicrophone(id, c.recording ? microphoneFile(*c.recording) : dir.filePath(u"missing.pcm"_s), c.rate);
        const QString folder = finish(id);
        ASSERT_FALSE(folder.isEmpty()) << c.name;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{u"transcript.md"_s}) << c.name;
        const QString transcript = QString::fromUtf8(readAll(folder + u"/transcript.md"_s));
        EXPECT_TRUE(transcript.contains(u"\n\nMicrophone audio is unavailable.\n\n"_s)) << c.name;
        // Recorded without application audio: no application warning.
        EXPECT_FALSE(transcript.contains(u"Meeting app audio"_s)) << c.name;
        QDir(folder).removeRecursively();
    }
}

TEST_F(MeetingExportStoreTest, AnExistingFolderIsNeverOverwritten)
{
    ASSERT_TRUE(QDir().mkpath(library() + u"/"_s + plainFolder));
    QFile keep(library() + u"/"_s + plainFolder + u"/notes.txt"_s);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("mine");
    keep.close();

    const QUuid first = begin();
    const QString firstFolder = finish(first);
    EXPECT_EQ(firstFolder,
              library() + u"/"_s + plainFolder + u" - "_s + first.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(readAll(library() + u"/"_s + plainFolder + u"/notes.txt"_s), "mine");
    EXPECT_FALSE(QFile::exists(library() + u"/"_s + plainFolder + u"/transcript.md"_s));

    // A second meeting of the same minute and title whose both names are
    // taken is not sealed: it stays staged, and nothing is written over.
    const QUuid second = begin();
    ASSERT_TRUE(
        QDir().mkpath(library() + u"/"_s + plainFolder + u" - "_s + second.toString(QUuid::WithoutBraces).toUpper()));
    EXPECT_EQ(finish(second), QString());
    EXPECT_TRUE(QFile::exists(library() + u"/.pending/"_s + second.toString(QUuid::WithoutBraces).toUpper()
                              + u"/transcript.md"_s));
    EXPECT_EQ(visibleEntries().size(), 3);
}

TEST_F(MeetingExportStoreTest, SealingWaitsForBothHalvesOnce)
{
    const QUuid id = begin(false);
    auto saved = std::make_shared<QStringList>();
    store.finishTranscript(id, u"first"_s, {u"Ada"_s}, std::nullopt, std::nullopt,
                           [saved](const QString& folder) { saved->append(folder); });
    store.finishTranscript(id, u"second"_s, {}, std::nullopt, std::nullopt,
                           [saved](const QString& folder) { saved->append(folder); });
    settle();
    EXPECT_TRUE(saved->isEmpty());
    EXPECT_FALSE(store.hasSavedMeeting());
    store.finishAudio(id, true);
    settle();
    ASSERT_EQ(saved->size(), 1);
    const QString transcript = QString::fromUtf8(readAll(saved->at(0) + u"/transcript.md"_s));
    EXPECT_TRUE(transcript.contains(u"Participants: Ada"_s));
    EXPECT_TRUE(transcript.endsWith(u"\n\nfirst\n"_s));
}

TEST_F(MeetingExportStoreTest, DiscardAndQuit)
{
    MeetingExportStore fresh(dir.filePath(u"Other"_s));
    EXPECT_FALSE(fresh.prepareForTermination(false));
    EXPECT_FALSE(fresh.begin(QUuid::createUuid(), tenAm, newYork, QString(), false));
    EXPECT_FALSE(QDir(dir.filePath(u"Other"_s)).exists());

    const QUuid dropped = begin();
    store.appendAppAudio(dropped, samples(320), 16000);
    settle();
    store.discard(dropped);
    settle();
    EXPECT_FALSE(QDir(library() + u"/.pending/"_s + dropped.toString(QUuid::WithoutBraces).toUpper()).exists());
    EXPECT_EQ(finish(dropped), QString());

    // Erasing at quit: a meeting in progress is neither sealed nor moved.
    const QUuid pending = begin();
    store.appendAppAudio(pending, samples(320), 16000);
    settle();
    EXPECT_TRUE(store.prepareForTermination(true));
    EXPECT_FALSE(store.begin(QUuid::createUuid(), tenAm, newYork, QString(), false));
    EXPECT_EQ(finish(pending), QString());
    EXPECT_FALSE(store.hasSavedMeeting());
    EXPECT_THROW(store.libraryDirectory(), CancellationError);
}

TEST_F(MeetingExportStoreTest, SavedMeetingsAreVisibleFolders)
{
    EXPECT_FALSE(store.hasSavedMeeting());
    EXPECT_FALSE(QDir(library()).exists());
    ASSERT_TRUE(QDir().mkpath(library() + u"/.pending/ABC"_s));
    QFile loose(library() + u"/loose.txt"_s);
    ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
    loose.close();
    EXPECT_FALSE(store.hasSavedMeeting());
    ASSERT_TRUE(QDir().mkpath(library() + u"/2026-11-01 10-00 -0500 - Meeting"_s));
    EXPECT_TRUE(store.hasSavedMeeting());
    EXPECT_EQ(store.libraryDirectory(), library());
}

TEST_F(MeetingExportStoreTest, ApplicationAudioBeyondTheQueueLimitCapsTheMeeting)
{
    // Another meeting's saved callback holds the store's queue, so the
    // application audio of this one waits there.
    const QUuid holder = begin(false);
    const QUuid capped = begin();
    QSemaphore entered, release;
    store.finishAudio(holder, true);
    store.finishTranscript(holder, u"held"_s, {}, std::nullopt, std::nullopt, [&](const QString&) {
        entered.release();
        release.acquire();
    });
    ASSERT_TRUE(entered.tryAcquire(1, 10000));
    store.appendAppAudio(capped, samples(MeetingExportStore::maximumQueuedAudioBytes), 16000);
    store.appendAppAudio(capped, samples(2), 16000);
    release.release();
    settle();
    // Once capped, later chunks stay out even with the queue empty.
    store.appendAppAudio(capped, samples(320), 16000);
    const QString folder = finish(capped);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(QFileInfo(folder + u"/app.wav"_s).size(), 44 + MeetingExportStore::maximumQueuedAudioBytes);
    EXPECT_TRUE(QString::fromUtf8(readAll(folder + u"/transcript.md"_s))
                    .contains(u"Meeting app audio may be partial or unavailable."_s));
}
