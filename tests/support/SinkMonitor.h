#pragma once
// What reaches the private sound server's sink, read from its monitor as
// 48 kHz mono 16-bit samples while the test runs: the loudest sample and the
// silence at the end of what has arrived, both since the last forget().
// A monitor holds the sink's turn for its life.
#include "support/SoundSinkTurn.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

class SinkMonitor {
public:
    static constexpr int rate = 48000;
    // A null sink's monitor carries exact zeros when nothing plays.
    static constexpr int quietLevel = 64;

    SinkMonitor()
    {
        using namespace Qt::StringLiterals;
        m_recorder.start(u"parec"_s,
                         {u"--device=vorlentic_null.monitor"_s, u"--raw"_s, u"--format=s16le"_s, u"--rate=48000"_s,
                          u"--channels=1"_s, u"--latency-msec=20"_s});
    }
    ~SinkMonitor()
    {
        m_recorder.kill();
        m_recorder.waitForFinished();
    }
    SinkMonitor(const SinkMonitor&) = delete;
    SinkMonitor& operator=(const SinkMonitor&) = delete;

    bool started() { return m_recorder.waitForStarted(); }

    int loudest()
    {
        readArrived();
        return m_loudest;
    }
    // Samples at the end of what arrived that are all quiet.
    qsizetype quietRun()
    {
        readArrived();
        return m_quietRun;
    }
    qsizetype samplesRead()
    {
        readArrived();
        return m_read;
    }
    // Starts counting afresh from what arrives next.
    void forget()
    {
        readArrived();
        m_loudest = 0;
        m_quietRun = 0;
        m_read = 0;
    }

private:
    void readArrived()
    {
        m_pending += m_recorder.readAllStandardOutput();
        const qsizetype whole = m_pending.size() / 2 * 2;
        for (qsizetype i = 0; i < whole; i += 2) {
            const int level = std::abs(int(qint16(quint8(m_pending[i]) | (quint8(m_pending[i + 1]) << 8))));
            m_loudest = std::max(m_loudest, level);
            m_quietRun = level < quietLevel ? m_quietRun + 1 : 0;
            ++m_read;
        }
        m_pending.remove(0, whole);
    }

    SoundSinkTurn m_turn;
    QProcess m_recorder;
    QByteArray m_pending;
    int m_loudest = 0;
    qsizetype m_quietRun = 0;
    qsizetype m_read = 0;
};
