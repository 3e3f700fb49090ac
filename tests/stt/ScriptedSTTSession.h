#pragma once
// A provider session whose every answer the test gives by hand: it records
// what the durable session asks of it (from the durable session's queue) and
// lets the test deliver partials, stable texts and finals (from the main
// thread, as a real engine does). No network.
#include "stt/ReadinessReporting.h"
#include "stt/ResponsivenessReporting.h"
#include "stt/STTSession.h"
#include "stt/SoftCommittingSTTSession.h"
#include "stt/StableTextProviding.h"

#include "product/STTError.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class ScriptedSTTSession final : public SoftCommittingSTTSession,
                                 public StableTextProviding,
                                 public ReadinessReporting,
                                 public ResponsivenessReporting {
public:
    struct Options {
        double rate = 16000;
        QString engine = QStringLiteral("scripted-model");
        bool softCommits = false;
        bool speculativeFinish = false;
        bool ready = true;
        // Answers every finish() at once with this text (from the durable
        // session's queue, as "any thread" allows).
        std::optional<QString> answerOnFinish;
    };

    explicit ScriptedSTTSession(Options options)
        : m_options(std::move(options))
        , m_ready(m_options.ready)
    {
    }

    double sampleRate() const override { return m_options.rate; }
    QString engineName() const override { return m_options.engine; }
    bool isUsable() const override { return !cancelled() && !finished(); }
    void connect() override
    {
        std::lock_guard lock(m_mutex);
        m_connected = true;
    }
    void sendAudio(const QByteArray& pcm) override
    {
        std::lock_guard lock(m_mutex);
        m_audio.append(pcm);
    }
    void finish() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        if (m_options.answerOnFinish && onFinal)
            onFinal(STTResult::success(*m_options.answerOnFinish));
    }
    void cancel() override
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    bool supportsSoftCommit() const override { return m_options.softCommits; }
    bool supportsSpeculativeFinish() const override { return m_options.speculativeFinish; }
    void softCommit() override
    {
        std::lock_guard lock(m_mutex);
        m_softCommitsAt.push_back(m_audio.size());
    }
    void finishCommitted(bool tailCovered) override
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_finishedCommitted = tailCovered ? 2 : 1;
    }
    bool isReady() const override { return m_ready; }
    bool seemsUnresponsiveAfterCommit() const override { return m_unresponsive; }

    void setReady(bool ready) { m_ready = ready; }
    void setUnresponsive(bool unresponsive) { m_unresponsive = unresponsive; }

    // What the durable session did with this provider.
    bool connected() const
    {
        return locked([&] { return m_connected; });
    }
    bool finished() const
    {
        return locked([&] { return m_finished; });
    }
    bool cancelled() const
    {
        return locked([&] { return m_cancelled; });
    }
    QByteArray audio() const
    {
        return locked([&] { return m_audio; });
    }
    qsizetype audioBytes() const
    {
        return locked([&] { return m_audio.size(); });
    }
    std::vector<qsizetype> softCommitsAt() const
    {
        return locked([&] { return m_softCommitsAt; });
    }
    // 0: not called; 1: tail not covered; 2: tail covered by a guess.
    int finishedCommitted() const
    {
        return locked([&] { return m_finishedCommitted; });
    }

    // Answers as the provider would, on the calling (main) thread.
    void answer(const QString& text)
    {
        if (onFinal)
            onFinal(STTResult::success(text));
    }
    void fail(const std::exception_ptr& error)
    {
        if (onFinal)
            onFinal(STTResult::failure(error));
    }
    void partial(const QString& text)
    {
        if (onPartial)
            onPartial(text);
    }
    void stable(const QString& text)
    {
        if (onStableText)
            onStableText(text);
    }

private:
    template <typename F>
    auto locked(F f) const -> decltype(f())
    {
        std::lock_guard lock(m_mutex);
        return f();
    }

    Options m_options;
    std::atomic<bool> m_ready;
    std::atomic<bool> m_unresponsive{false};
    mutable std::mutex m_mutex;
    bool m_connected = false;
    bool m_finished = false;
    bool m_cancelled = false;
    int m_finishedCommitted = 0;
    QByteArray m_audio;
    std::vector<qsizetype> m_softCommitsAt;
};

// Makes scripted sessions for a durable session and keeps them for the test;
// it can be told to fail or to make sessions of another sample rate.
class ScriptedSTTFactory {
public:
    explicit ScriptedSTTFactory(ScriptedSTTSession::Options options = {})
        : m_options(std::move(options))
    {
    }

    std::shared_ptr<ScriptedSTTSession> make()
    {
        std::lock_guard lock(m_mutex);
        if (m_failures > 0) {
            --m_failures;
            throw STTError::connection(QStringLiteral("factory refused"));
        }
        auto session = std::make_shared<ScriptedSTTSession>(m_options);
        m_made.push_back(session);
        return session;
    }
    // The durable session's factory function.
    std::function<std::shared_ptr<STTSession>()> function()
    {
        return [this]() -> std::shared_ptr<STTSession> { return make(); };
    }

    // Forgets every session made and every instruction.
    void reset(ScriptedSTTSession::Options options = {})
    {
        std::lock_guard lock(m_mutex);
        m_options = std::move(options);
        m_failures = 0;
        m_made.clear();
    }
    void failNext(int count)
    {
        std::lock_guard lock(m_mutex);
        m_failures = count;
    }
    void setOptions(ScriptedSTTSession::Options options)
    {
        std::lock_guard lock(m_mutex);
        m_options = std::move(options);
    }
    std::vector<std::shared_ptr<ScriptedSTTSession>> made() const
    {
        std::lock_guard lock(m_mutex);
        return m_made;
    }
    std::shared_ptr<ScriptedSTTSession> last() const
    {
        std::lock_guard lock(m_mutex);
        return m_made.empty() ? nullptr : m_made.back();
    }
    int count() const
    {
        std::lock_guard lock(m_mutex);
        return int(m_made.size());
    }

private:
    mutable std::mutex m_mutex;
    ScriptedSTTSession::Options m_options;
    int m_failures = 0;
    std::vector<std::shared_ptr<ScriptedSTTSession>> m_made;
};
