#include "engines/MockSTTSession.h"

#include "stt/STTResult.h"

#include "core/queue/MainQueue.h"
#include "core/time/LiveClock.h"

using namespace Qt::StringLiterals;

QString MockSTTSession::defaultText()
{
    return u"um so this is uh this is a test of the the dictation system 然后呃我们看看中文行不行"_s;
}

MockSTTSession::MockSTTSession(QString text, Clock* clock)
    : m_text(std::move(text))
    , m_clock(clock ? *clock : LiveClock::shared())
{
}

MockSTTSession::~MockSTTSession()
{
    m_final.cancel();
}

void MockSTTSession::sendAudio(const QByteArray& pcm)
{
    m_bytes += pcm.size();
    const QStringList words = m_text.split(u' ', Qt::SkipEmptyParts);
    const qsizetype count = std::min<qsizetype>(m_bytes / bytesPerWord, words.size());
    if (count < 1)
        return;
    const QString partial = words.first(count).join(u' ');
    MainQueue::async([this, watcher = m_lifetime.watch(), partial] {
        if (watcher.alive() && onPartial)
            onPartial(partial);
    });
}

void MockSTTSession::finish()
{
    // Scheduled from the main queue so the delay runs on its event loop.
    MainQueue::async([this, watcher = m_lifetime.watch()] {
        if (!watcher.alive())
            return;
        m_final = m_clock.schedule(finalDelay, [this, watcher] {
            if (watcher.alive() && onFinal)
                onFinal(STTResult::success(m_text));
        });
    });
}
