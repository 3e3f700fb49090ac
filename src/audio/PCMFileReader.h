#pragma once
// Reads any audio file FFmpeg can open (WAV, M4A, MP3, FLAC, Ogg, ...) as
// 16-bit signed little-endian mono PCM at a chosen rate, about 100 ms of
// source per call, so a file can be streamed like the microphone.
#include "core/time/Clock.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

class PCMFileReader {
public:
    // The longest recording a file may claim to hold (a header claiming more
    // is refused as unreadable).
    static constexpr std::chrono::hours longestAudio{7 * 24};
    // The highest sample rate a file may have. Converting from a rate far
    // above any real recording would take the resampler minutes to prepare.
    static constexpr int highestSampleRate = 768000;

    // Throws AudioFileError (cannotOpen) when the file cannot be opened, holds
    // no audio, claims more than longestAudio or the decoding libraries are
    // missing, and
    // a connection error ("Cannot prepare input audio conversion") when the
    // conversion cannot be prepared.
    PCMFileReader(const QString& path, double sampleRate);
    ~PCMFileReader();
    PCMFileReader(const PCMFileReader&) = delete;
    PCMFileReader& operator=(const PCMFileReader&) = delete;

    // How long the audio in the file lasts, as its header says.
    Clock::Duration duration() const;
    // The next chunk; empty when nothing came out this time; absent once
    // the file is finished (and every time after). Throws a connection
    // error when reading or converting fails.
    std::optional<QByteArray> nextChunk();

private:
    struct Decoder;
    std::unique_ptr<Decoder> m_decoder;
};
