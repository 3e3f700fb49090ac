#pragma once
// The test-audio hook's clip sources: three environment variables that let a
// test run of the real application dictate from audio files instead of the
// microphone. (The hook's log-folder switch lives in product.)
#include <QHash>
#include <QString>
#include <optional>

namespace TestAudioHook {

inline const QString fileVariable = QStringLiteral("VORLENTIC_TEST_AUDIO_FILE");
inline const QString directoryVariable = QStringLiteral("VORLENTIC_TEST_AUDIO_DIR");
inline const QString controlVariable = QStringLiteral("VORLENTIC_TEST_AUDIO_NEXT");

// Absolute, clean paths; an absent field is an unset or blank variable.
struct Configuration {
    std::optional<QString> file;
    std::optional<QString> directory;
    std::optional<QString> control;

    bool operator==(const Configuration&) const = default;
};

// Nothing when none of the three variables names a path.
std::optional<Configuration> configuration(const QHash<QString, QString>& environment);

// A path as a user would write it: a leading "~" is the home folder, a
// relative path is taken from `base` (the working folder when empty).
QString standardPath(const QString& text, const QString& base = {});

}
