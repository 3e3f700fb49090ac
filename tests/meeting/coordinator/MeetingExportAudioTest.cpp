#include "meeting/coordinator/MeetingExportAudio.h"
#include "meeting/export/MeetingExportStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Seals one meeting through the two halves in the given order and returns the
// sealed folder's transcript (empty when nothing was sealed).
QString sealInOrder(bool microphoneFirst, bool appComplete)
{
    QTemporaryDir dir;
    MeetingExportStore store(dir.filePath(u"Meetings"_s));
    const QUuid id = QUuid::createUuid();
    const QTimeZone utc(QByteArrayLiteral("UTC"));
    EXPECT_TRUE(store.begin(id, QDateTime(QDate(2026, 3, 2), QTime(9, 30), utc), utc, u"Call"_s, true));
    store.appendAppAudio(id, QByteArray(640, '\x05'), 16000);
    const QString pcm = dir.filePath(u"audio.pcm"_s);
    QFile file(pcm);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(320, '\x06'));
    file.close();

    auto saved = std::make_shared<QString>();
    store.finishTranscript(id, u"Hello."_s, {}, std::nullopt, std::nullopt,
                           [saved](const QString& folder) { *saved = folder; });
    MeetingExportAudio audio(id, store);
    if (microphoneFirst) {
        audio.sealMicrophone(pcm, 16000);
        for (int i = 0; i < 40 && !store.waitForLocalStaging(); ++i) { }
        EXPECT_TRUE(saved->isEmpty());
        audio.markAppComplete(appComplete);
    } else {
        audio.markAppComplete(appComplete);
        for (int i = 0; i < 40 && !store.waitForLocalStaging(); ++i) { }
        EXPECT_TRUE(saved->isEmpty());
        audio.sealMicrophone(pcm, 16000);
    }
    for (int i = 0; i < 40 && !store.waitForLocalStaging(); ++i) { }
    if (saved->isEmpty())
        return {};
    EXPECT_TRUE(QFile::exists(*saved + u"/microphone.wav"_s));
    EXPECT_TRUE(QFile::exists(*saved + u"/app.wav"_s));
    QFile transcript(*saved + u"/transcript.md"_s);
    EXPECT_TRUE(transcript.open(QIODevice::ReadOnly));
    return QString::fromUtf8(transcript.readAll());
}

}

TEST(MeetingExportAudioTest, TheStoreHearsOnceBothHalvesAreDoneInEitherOrder)
{
    struct Case {
        bool microphoneFirst;
        bool appComplete;
    };
    for (const Case& c : std::vector<Case>{{true, true}, {false, true}, {true, false}, {false, false}}) {
        const QString transcript = sealInOrder(c.microphoneFirst, c.appComplete);
        ASSERT_FALSE(transcript.isEmpty()) << c.microphoneFirst << c.appComplete;
        EXPECT_FALSE(transcript.contains(u"Microphone audio is unavailable."_s));
        EXPECT_EQ(transcript.contains(u"Meeting app audio may be partial or unavailable."_s), !c.appComplete);
    }
}
