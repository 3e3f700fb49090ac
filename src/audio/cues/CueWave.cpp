#include "audio/cues/CueWave.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr qsizetype riffHeaderBytes = 12;
constexpr qsizetype chunkHeaderBytes = 8;
constexpr quint16 integerPCM = 1;
constexpr quint32 lowestRate = 8000;
constexpr quint32 highestRate = 192000;

quint16 le16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

quint32 le32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

CueWave refused(QString reason)
{
    return CueWave{.clip = {}, .refusal = std::move(reason)};
}

QString chunkName(QByteArrayView id)
{
    QString name;
    for (const char c : id)
        name += (c >= 0x20 && c < 0x7f) ? QChar::fromLatin1(c) : u'?';
    return name;
}

// The format chunk, checked against what a cue may be.
QString readFormat(QByteArrayView body, SampleClip& clip)
{
    if (body.size() < 16)
        return QStringLiteral("its format chunk is %1 bytes, too short for a format").arg(body.size());
    const quint16 tag = le16(body, 0);
    const quint16 channels = le16(body, 2);
    const quint32 rate = le32(body, 4);
    const quint16 blockAlign = le16(body, 12);
    const quint16 bits = le16(body, 14);
    if (tag != integerPCM)
        return QStringLiteral("its samples are in format %1, not integer PCM").arg(tag);
    if (bits != 16)
        return QStringLiteral("its samples have %1 bits, not 16").arg(bits);
    if (channels != 1 && channels != 2)
        return QStringLiteral("it has %1 channels, not one or two").arg(channels);
    if (rate < lowestRate || rate > highestRate)
        return QStringLiteral("its rate of %1 Hz is outside %2 to %3 Hz").arg(rate).arg(lowestRate).arg(highestRate);
    if (blockAlign != channels * 2)
        return QStringLiteral("its frames are %1 bytes, not %2").arg(blockAlign).arg(channels * 2);
    clip.sampleRate = rate;
    clip.channels = quint8(channels);
    return {};
}

}

CueWave CueWave::parse(QByteArrayView bytes)
{
    if (bytes.size() > maxBytes)
        return refused(QStringLiteral("it is larger than the %1 bytes a cue may have").arg(maxBytes));
    if (bytes.size() < riffHeaderBytes || bytes.first(4) != "RIFF" || bytes.sliced(8, 4) != "WAVE")
        return refused(QStringLiteral("it is not a RIFF WAVE file"));
    const qsizetype end = qsizetype(le32(bytes, 4)) + chunkHeaderBytes;
    if (end > bytes.size())
        return refused(QStringLiteral("it ends after %1 of its %2 bytes").arg(bytes.size()).arg(end));

    CueWave wave;
    bool hasFormat = false;
    qsizetype at = riffHeaderBytes;
    while (at + chunkHeaderBytes <= end) {
        const QByteArrayView id = bytes.sliced(at, 4);
        const qsizetype size = le32(bytes, at + 4);
        const qsizetype bodyAt = at + chunkHeaderBytes;
        if (size > end - bodyAt)
            return refused(QStringLiteral("its '%1' chunk runs past the end of the file").arg(chunkName(id)));
        const QByteArrayView body = bytes.sliced(bodyAt, size);
        if (id == "fmt ") {
            if (hasFormat)
                return refused(QStringLiteral("it has two format chunks"));
            if (QString reason = readFormat(body, wave.clip); !reason.isEmpty())
                return refused(std::move(reason));
            hasFormat = true;
        } else if (id == "data") {
            if (!hasFormat)
                return refused(QStringLiteral("its data comes before its format"));
            if (size == 0 || size % wave.clip.frameBytes() != 0)
                return refused(QStringLiteral("its data of %1 bytes is no whole number of frames").arg(size));
            wave.clip.pcm = body.toByteArray();
            return wave;
        }
        // Chunks of an odd size are followed by a pad byte.
        at = bodyAt + size + (size & 1);
    }
    return refused(hasFormat ? QStringLiteral("it has no data chunk") : QStringLiteral("it has no format chunk"));
}

CueWave CueWave::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("it cannot be opened: %1").arg(file.errorString()));
    // One byte past the limit is enough to tell an oversized file.
    return parse(file.read(maxBytes + 1));
}
