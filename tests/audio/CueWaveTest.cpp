#include "audio/cues/CueWave.h"
#include "audio/cues/SampleCueOutput.h"
#include "platform/SamplePlayback.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray le16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// One chunk with its pad byte after an odd-sized body.
QByteArray chunk(const char* id, const QByteArray& body)
{
    QByteArray bytes = QByteArray(id, 4) + le32(quint32(body.size())) + body;
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

struct Format {
    quint16 tag = 1;
    quint16 channels = 1;
    quint32 rate = 48000;
    quint16 bits = 16;
};

QByteArray fmt(Format format)
{
    const quint16 blockAlign = quint16(format.channels * format.bits / 8);
    return chunk("fmt ",
                 le16(format.tag) + le16(format.channels) + le32(format.rate) + le32(format.rate * blockAlign)
                     + le16(blockAlign) + le16(format.bits));
}

QByteArray wave(const QByteArray& chunks)
{
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

const QByteArray frames = QByteArray::fromHex("01000200ff7f0080");

}

TEST(CueWaveTest, ReadsPCMAndRefusesAnythingElseWithTheReason)
{
    const Format mono{.tag = 1, .channels = 1, .rate = 48000, .bits = 16};
    const Format stereo{.tag = 1, .channels = 2, .rate = 44100, .bits = 16};
    struct Case {
        const char* name;
        QByteArray bytes;
        QString refusal; // a part of it; empty: read
    };
    const QByteArray good = wave(fmt(mono) + chunk("data", frames));
    const QList<Case> cases{
        {"a cue as the cue script writes it", good, {}},
        {"other chunks, one of odd size, are passed over",
         wave(chunk("LIST", "INFOISFT\x03\0\0\0ab"_ba) + fmt(stereo) + chunk("junk", "abc"_ba) + chunk("data", frames)
              + chunk("id3 ", "x"_ba)),
         {}},
        {"too short for a header", "RIFF"_ba, u"not a RIFF WAVE"_s},
        {"not a WAVE", "RIFF" + le32(4) + "AVI ", u"not a RIFF WAVE"_s},
        {"floating-point samples",
         wave(fmt({.tag = 3, .channels = 1, .rate = 48000, .bits = 32}) + chunk("data", frames)), u"format 3"_s},
        {"8-bit samples", wave(fmt({.tag = 1, .channels = 1, .rate = 48000, .bits = 8}) + chunk("data", frames)),
         u"8 bits"_s},
        {"six channels", wave(fmt({.tag = 1, .channels = 6, .rate = 48000, .bits = 16}) + chunk("data", frames)),
         u"6 channels"_s},
        {"no rate", wave(fmt({.tag = 1, .channels = 1, .rate = 0, .bits = 16}) + chunk("data", frames)), u"0 Hz"_s},
        {"a format chunk cut short", wave(chunk("fmt ", le16(1) + le16(1)) + chunk("data", frames)), u"too short"_s},
        {"two format chunks", wave(fmt(mono) + fmt(mono) + chunk("data", frames)), u"two format"_s},
        {"data before its format", wave(chunk("data", frames) + fmt(mono)), u"before its format"_s},
        {"no data", wave(fmt(mono)), u"no data chunk"_s},
        {"no format", wave(chunk("LIST", "abcd"_ba)), u"no format chunk"_s},
        {"half a frame of data", wave(fmt(stereo) + chunk("data", frames.first(6))), u"whole number of frames"_s},
        {"empty data", wave(fmt(mono) + chunk("data", {})), u"whole number of frames"_s},
        {"a file cut short", good.first(good.size() - 3), u"ends after"_s},
        {"a chunk longer than the file", wave(fmt(mono) + "data" + le32(0xfffffff0u) + frames),
         u"'data' chunk runs past"_s},
        {"oversize", wave(fmt(mono) + chunk("data", QByteArray(CueWave::maxBytes, '\0'))), u"larger than"_s},
    };
    for (const Case& c : cases) {
        const CueWave read = CueWave::parse(c.bytes);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(read.ok()) << c.name << ": " << read.refusal.toStdString();
            EXPECT_EQ(read.clip.pcm, frames) << c.name;
        } else {
            EXPECT_TRUE(read.refusal.contains(c.refusal)) << c.name << ": " << read.refusal.toStdString();
            EXPECT_TRUE(read.clip.pcm.isEmpty()) << c.name;
        }
    }
    EXPECT_EQ(CueWave::parse(good).clip.sampleRate, 48000u);
    EXPECT_EQ(CueWave::parse(cases[1].bytes).clip.channels, 2);
}

TEST(CueWaveTest, TheCompiledInCuesAreReadAndACancelHasNone)
{
    SampleCueOutput output(nullptr);
    for (const SoundCue cue : {SoundCue::start, SoundCue::stop, SoundCue::error}) {
        const CueWave read = CueWave::read(SampleCueOutput::resourcePath(cue));
        ASSERT_TRUE(read.ok()) << rawValue(cue).toStdString() << ": " << read.refusal.toStdString();
        EXPECT_EQ(read.clip.sampleRate, 48000u);
        EXPECT_EQ(read.clip.channels, 1);
        EXPECT_GT(read.clip.pcm.size(), 48000 / 10 * 2) << rawValue(cue).toStdString();
    }
    EXPECT_FALSE(output.load(SoundCue::cancel));
    EXPECT_FALSE(CueWave::read(u":/audio/none.wav"_s).ok());
}
