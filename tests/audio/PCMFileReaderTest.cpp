#include "audio/PCMFileReader.h"
#include "audio/AudioFileError.h"

#include "audio/AudioFileFixtures.h"
#include "audio/ToneAnalysis.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct ReadResult {
    QByteArray pcm;
    std::vector<int> chunkBytes;
};

ReadResult readAll(PCMFileReader& reader)
{
    ReadResult result;
    for (int guard = 0; guard < 100000; ++guard) {
        const auto chunk = reader.nextChunk();
        if (!chunk)
            return result;
        if (!chunk->isEmpty())
            result.chunkBytes.push_back(int(chunk->size()));
        result.pcm += *chunk;
    }
    ADD_FAILURE() << "the reader never finished";
    return result;
}

class PCMFileReaderTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(PCMFileReaderTest, DecodesEachFormatToMonoAtTheAskedRate)
{
    ASSERT_TRUE(AudioFileFixtures::writeWav(path(u"mono16k.wav"_s), ToneAnalysis::sine(16000, 16000), 16000, 1));
    ASSERT_TRUE(
        AudioFileFixtures::writeWav(path(u"stereo48k.wav"_s), ToneAnalysis::sine(48000, 48000, 440, 0.5, 2), 48000, 2));
    ASSERT_TRUE(AudioFileFixtures::writeM4A(path(u"tone.m4a"_s), ToneAnalysis::sine(48000, 48000), 48000));
    ASSERT_TRUE(AudioFileFixtures::writeWav(path(u"44k.wav"_s), ToneAnalysis::sine(44100, 44100), 44100, 1));
    ASSERT_TRUE(AudioFileFixtures::convertWithSox(path(u"44k.wav"_s), path(u"tone.flac"_s)));

    struct Case {
        const char* file;
        double rate;
        double byteTolerance; // encoders add priming and padding
    };
    const Case cases[] = {
        {"mono16k.wav", 16000, 0},
        {"stereo48k.wav", 24000, 64},
        {"tone.m4a", 24000, 2 * 2048},
        {"tone.flac", 16000, 64},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        PCMFileReader reader(path(QString::fromUtf8(test.file)), test.rate);
        EXPECT_NEAR(std::chrono::duration<double>(reader.duration()).count(), 1.0, 0.05);
        const ReadResult result = readAll(reader);
        EXPECT_NEAR(double(result.pcm.size()), 2 * test.rate, test.byteTolerance);
        const auto samples = ToneAnalysis::samplesOf(result.pcm);
        EXPECT_NEAR(ToneAnalysis::frequency(samples, test.rate), 440, 3);
        EXPECT_GT(ToneAnalysis::peak(samples), 0.4 * 32767);
        // Finished stays finished.
        EXPECT_FALSE(reader.nextChunk().has_value());
        EXPECT_FALSE(reader.nextChunk().has_value());
    }
}

TEST_F(PCMFileReaderTest, ReadsAboutATenthOfASecondPerChunk)
{
    ASSERT_TRUE(AudioFileFixtures::writeWav(path(u"short.wav"_s), ToneAnalysis::sine(16000 + 700, 16000), 16000, 1));
    PCMFileReader reader(path(u"short.wav"_s), 16000);
    const ReadResult result = readAll(reader);
    ASSERT_EQ(result.chunkBytes.size(), 11u);
    for (size_t i = 0; i + 1 < result.chunkBytes.size(); ++i)
        EXPECT_EQ(result.chunkBytes[i], 3200);
    EXPECT_EQ(result.chunkBytes.back(), 1400);
}

TEST_F(PCMFileReaderTest, AFileWithoutFramesFinishesAtOnce)
{
    ASSERT_TRUE(AudioFileFixtures::writeWav(path(u"empty.wav"_s), {}, 16000, 1));
    PCMFileReader reader(path(u"empty.wav"_s), 24000);
    EXPECT_FALSE(reader.nextChunk().has_value());
}

TEST_F(PCMFileReaderTest, RefusesMissingAndNonAudioFiles)
{
    QFile text(path(u"notes.txt"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not audio at all\n");
    text.close();
    // A header claiming 1.8 GHz: preparing its conversion would take minutes.
    QFile fast(path(u"gigahertz.wav"_s));
    ASSERT_TRUE(fast.open(QIODevice::WriteOnly));
    const quint32 rate = qToLittleEndian(quint32(1835000704));
    QByteArray header = QByteArrayLiteral("RIFF\x44\x01\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0");
    header.append(reinterpret_cast<const char*>(&rate), 4).append("\0\0\0\0\x02\0\x10\0data\x40\x01\0\0", 16);
    fast.write(header + QByteArray(320, '\x10'));
    fast.close();
    for (const QString& name : {u"missing.wav"_s, u"notes.txt"_s, u"gigahertz.wav"_s}) {
        try {
            PCMFileReader reader(path(name), 24000);
            ADD_FAILURE() << name.toStdString() << " was read";
        } catch (const AudioFileError& error) {
            EXPECT_EQ(error.kind(), AudioFileError::Kind::cannotOpen);
            EXPECT_EQ(error.code(), u"cannotOpen"_s);
            EXPECT_EQ(error.userText(), u"The audio file could not be read."_s);
            EXPECT_TRUE(error.description().contains(name)) << error.description().toStdString();
        }
    }
}

}
