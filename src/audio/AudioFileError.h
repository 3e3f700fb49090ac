#pragma once
// An audio file that cannot be read as a recording: what `--transcribe`
// checks before it opens a file, and what the file reader meets when it
// opens one. The description names the file and why.
#include "core/EnumTable.h"
#include "core/error/AppError.h"

class AudioFileError : public AppError {
public:
    enum class Kind {
        // The file's status could not be read (missing, no permission...).
        unreadable,
        // A folder, a pipe or a device: never a recording.
        notRegular,
        // The decoder could not open it, found no audio stream, or the
        // decoding libraries are not installed.
        cannotOpen,
    };

    AudioFileError(Kind kind, const QString& description, const QString& userText);

    // "Cannot read the audio file PATH: REASON", shown as it is.
    static AudioFileError unreadable(const QString& path, const QString& reason);
    // `text` names the file and is shown as it is.
    static AudioFileError notRegular(const QString& text);
    // "Cannot read audio file PATH: REASON"; the user sees a short sentence.
    static AudioFileError cannotOpen(const QString& path, const QString& reason);

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

struct AudioFileErrorKindRow {
    AudioFileError::Kind value;
    QStringView raw;
};

template <>
struct EnumTable<AudioFileError::Kind> {
    static constexpr std::array<AudioFileErrorKindRow, 3> rows{{
        {AudioFileError::Kind::unreadable, u"unreadable"},
        {AudioFileError::Kind::notRegular, u"notRegular"},
        {AudioFileError::Kind::cannotOpen, u"cannotOpen"},
    }};
};
static_assert(enumRowsInDeclarationOrder<AudioFileError::Kind>());
