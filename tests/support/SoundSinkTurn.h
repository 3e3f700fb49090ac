#pragma once
// ctest runs tests side by side, and the private sound server has one sink:
// a test that plays into it or listens to everything it carries holds a turn
// for as long as it does, so the listeners hear only their own sounds. The
// turn is a lock on a file in the test run's runtime folder, let go when the
// object ends (or the process does).
#include <QByteArray>
#include <QDir>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class SoundSinkTurn {
public:
    SoundSinkTurn()
    {
        const QString folder = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") ? QDir::tempPath()
                                                                              : qEnvironmentVariable("XDG_RUNTIME_DIR");
        const QByteArray path = QDir(folder).filePath(QStringLiteral("vorlentic-test-sink.lock")).toLocal8Bit();
        m_lock = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_lock >= 0)
            ::flock(m_lock, LOCK_EX);
    }
    ~SoundSinkTurn()
    {
        if (m_lock >= 0)
            ::close(m_lock);
    }
    SoundSinkTurn(const SoundSinkTurn&) = delete;
    SoundSinkTurn& operator=(const SoundSinkTurn&) = delete;

private:
    int m_lock = -1;
};
