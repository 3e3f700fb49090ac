#include "audio/AudioFileError.h"

AudioFileError::AudioFileError(Kind kind, const QString& description, const QString& userText)
    : AppError(QStringLiteral("audioFile"), rawValue(kind), description, userText)
    , m_kind(kind)
{
}

AudioFileError AudioFileError::unreadable(const QString& path, const QString& reason)
{
    const QString text = QStringLiteral("Cannot read the audio file %1: %2").arg(path, reason);
    return AudioFileError(Kind::unreadable, text, text);
}

AudioFileError AudioFileError::notRegular(const QString& text)
{
    return AudioFileError(Kind::notRegular, text, text);
}

AudioFileError AudioFileError::cannotOpen(const QString& path, const QString& reason)
{
    return AudioFileError(Kind::cannotOpen, QStringLiteral("Cannot read audio file %1: %2").arg(path, reason),
                          QStringLiteral("The audio file could not be read."));
}
