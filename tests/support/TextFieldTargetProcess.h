#pragma once
// Starts the text-field test application (tests/targets) on the private test
// display and talks to it over its standard input and output. While waiting
// for an answer it keeps this process's event loop running, so clipboard
// transfers between the two processes can complete.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <chrono>
#include <optional>

class TextFieldTargetProcess {
public:
    // Absent with `failure` set when it could not start.
    bool start(const QString& program, QString* failure)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, {});
        if (!m_process.waitForStarted(5000)) {
            *failure = QStringLiteral("the test application did not start: ") + m_process.errorString();
            return false;
        }
        const auto ready = readLine(std::chrono::seconds(10));
        if (ready != QByteArray("ready")) {
            *failure = QStringLiteral("the test application did not get ready");
            return false;
        }
        return true;
    }

    ~TextFieldTargetProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("quit\n");
            if (!m_process.waitForFinished(2000)) {
                m_process.kill();
                m_process.waitForFinished(2000);
            }
        }
    }

    qint32 pid() const { return qint32(m_process.processId()); }

    // Sends one command; returns its answer line.
    QByteArray command(const QByteArray& line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(1000);
        return readLine(std::chrono::seconds(5)).value_or(QByteArray("error no answer"));
    }

    void set(const QString& field, const QString& text, int start, int length = 0)
    {
        command("set " + field.toLatin1() + ' ' + text.toUtf8().toBase64() + ' ' + QByteArray::number(start) + ' '
                + QByteArray::number(length));
    }

    // The field's text and caret (UTF-16).
    std::pair<QString, int> get(const QString& field)
    {
        const QList<QByteArray> words = command("get " + field.toLatin1()).split(' ');
        return {QString::fromUtf8(QByteArray::fromBase64(words.value(1))), words.value(2).toInt()};
    }

    std::optional<QByteArray> readLine(std::chrono::milliseconds limit)
    {
        QElapsedTimer timer;
        timer.start();
        while (!m_process.canReadLine()) {
            if (timer.elapsed() > limit.count() || m_process.state() == QProcess::NotRunning)
                return std::nullopt;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            m_process.waitForReadyRead(5);
        }
        return m_process.readLine().trimmed();
    }

private:
    QProcess m_process;
};
