#pragma once
// Spoken audio made at test time: espeak-ng reads a sentence into a WAV file
// (16-bit PCM at the voice's own rate), so a test that feeds the test-audio
// hook or a transcription peer sends speech, not a tone. The clip's length
// is read back from the file, so a test can wait until all of it was sent.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <optional>

struct SpeechClip {
    QString path;
    int sampleRate = 0;
    int channels = 0;
    qint64 frames = 0;

    double seconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0; }
    // What the clip becomes as 16-bit mono audio at `rate`, as a session sends it.
    qint64 bytesAt(int rate) const { return qint64(seconds() * rate) * 2; }

    // Speaks `text` into `path`. Absent, with `failure` set, when espeak-ng
    // is missing or fails, or its file is not the WAV it should be.
    static std::optional<SpeechClip> make(const QString& path, const QString& text, QString* failure,
                                          const QString& voice = QStringLiteral("en-us"))
    {
        QProcess speaker;
        speaker.setProcessChannelMode(QProcess::MergedChannels);
        speaker.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), voice, QStringLiteral("-w"), path, text});
        if (!speaker.waitForFinished(30000) || speaker.exitStatus() != QProcess::NormalExit
            || speaker.exitCode() != 0) {
            *failure = QStringLiteral("espeak-ng could not speak the clip (scripts/install-deps installs it): ")
                + speaker.errorString() + QLatin1Char(' ') + QString::fromLocal8Bit(speaker.readAll());
            return std::nullopt;
        }
        auto clip = read(path);
        if (!clip)
            *failure = QStringLiteral("espeak-ng wrote no 16-bit PCM WAV file at ") + path;
        return clip;
    }

    // The format and length of a 16-bit PCM WAV file.
    static std::optional<SpeechClip> read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray bytes = file.readAll();
        if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
            return std::nullopt;
        SpeechClip clip;
        clip.path = path;
        int bits = 0;
        qint64 dataBytes = -1;
        // Chunks follow one another, each padded to an even length.
        for (qsizetype at = 12; at + 8 <= bytes.size();) {
            const QByteArray id = bytes.mid(at, 4);
            const qint64 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
            const qsizetype body = at + 8;
            if (id == "fmt " && size >= 16 && body + 16 <= bytes.size()) {
                if (qFromLittleEndian<quint16>(bytes.constData() + body) != 1)
                    return std::nullopt;
                clip.channels = qFromLittleEndian<quint16>(bytes.constData() + body + 2);
                clip.sampleRate = int(qFromLittleEndian<quint32>(bytes.constData() + body + 4));
                bits = qFromLittleEndian<quint16>(bytes.constData() + body + 14);
            } else if (id == "data") {
                // A writer that streamed its output may leave the size open.
                dataBytes = std::min<qint64>(size, bytes.size() - body);
                break;
            }
            at = body + size + (size & 1);
        }
        if (bits != 16 || clip.channels < 1 || clip.sampleRate <= 0 || dataBytes <= 0)
            return std::nullopt;
        clip.frames = dataBytes / (2 * clip.channels);
        return clip;
    }
};
