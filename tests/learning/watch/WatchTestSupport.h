#pragma once
// Deterministic stand-ins for the watch session's seams: a learner clock
// whose time moves only when the test says (timers and queued work run on
// the test's thread), an event source the test raises events through, and a
// field the test edits.
#include "learning/session/LearnerClock.h"
#include "learning/session/LearnerEventSourcing.h"
#include "learning/watch/KnownWordChecking.h"
#include "learning/watch/WatchFieldReading.h"

#include <QMutex>
#include <QStringList>
#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

class ManualLearnerClock final : public LearnerClock {
public:
    quint64 now = 0;
    // Time the machine slept: the uptime clock lags the boot-time one by it.
    quint64 asleep = 0;

    quint64 nowMs() override { return now; }
    quint64 uptimeMs() override { return now - asleep; }
    Cancel schedule(quint64 atMs, Block block) override
    {
        auto cancelled = std::make_shared<bool>(false);
        m_timers.push_back({atMs, m_sequence++, cancelled, std::move(block)});
        return [cancelled] { *cancelled = true; };
    }
    void runWorker(Block block) override { m_ready.push_back(std::move(block)); }

    // Runs what is queued, including what that queues.
    void drain()
    {
        while (!m_ready.empty()) {
            auto block = std::move(m_ready.front());
            m_ready.pop_front();
            block();
        }
    }
    // Moves time forward, running every timer that falls due in order.
    void advance(quint64 by)
    {
        const quint64 target = now + by;
        drain();
        for (;;) {
            auto due = std::min_element(m_timers.begin(), m_timers.end(), [](const Timer& a, const Timer& b) {
                return a.at != b.at ? a.at < b.at : a.sequence < b.sequence;
            });
            if (due == m_timers.end() || due->at > target)
                break;
            Timer timer = std::move(*due);
            m_timers.erase(due);
            now = std::max(now, timer.at);
            if (!*timer.cancelled)
                timer.block();
            drain();
        }
        now = target;
    }
    int pendingTimers() const
    {
        return int(std::count_if(m_timers.begin(), m_timers.end(), [](const Timer& t) { return !*t.cancelled; }));
    }

private:
    struct Timer {
        quint64 at;
        quint64 sequence;
        std::shared_ptr<bool> cancelled;
        Block block;
    };
    std::vector<Timer> m_timers;
    std::deque<Block> m_ready;
    quint64 m_sequence = 0;
};

class FakeLearnerEvents final : public LearnerEventSourcing {
public:
    bool canWatch = true;
    LearnerCounters counters;
    int stops = 0;

    std::optional<Stop> watch(InputHandler input, ContextHandler context) override
    {
        if (!canWatch)
            return std::nullopt;
        m_input = std::move(input);
        m_context = std::move(context);
        return Stop([this] {
            ++stops;
            m_input = nullptr;
            m_context = nullptr;
        });
    }
    LearnerCounters hidCounters() override { return counters; }
    bool watching() const { return bool(m_input); }

    // A key the user pressed (the system counters move with it).
    void key(quint16 code, LearnerModifiers modifiers = {}, quint64 at = 0)
    {
        ++counters.keyDown;
        raise({LearnerInputEvent::Kind::keyDown, code, false, false, at, modifiers});
        ++counters.keyUp;
        raise({LearnerInputEvent::Kind::keyUp, code, false, false, at, modifiers});
    }
    void click(quint64 at = 0)
    {
        ++counters.mouseDown;
        raise({LearnerInputEvent::Kind::mouseDown, 0, false, false, at, {}});
        ++counters.mouseUp;
        raise({LearnerInputEvent::Kind::mouseUp, 0, false, false, at, {}});
    }
    void raise(const LearnerInputEvent& event)
    {
        if (m_input)
            m_input(event);
    }
    void context(LearnerContextEvent event)
    {
        if (m_context)
            m_context(event);
    }

private:
    InputHandler m_input;
    ContextHandler m_context;
};

class FakeWatchField final : public WatchFieldReading {
public:
    QString text;
    std::optional<TextRange> selection;
    WatchIdentity focus = WatchIdentity::same();
    std::optional<QString> placeholderText;
    bool nearbyButton = false;
    bool readable = true;
    int reads = 0;
    int prepares = 0;
    bool released = false;

    WatchIdentity identity() override { return released ? WatchIdentity::unreadable() : focus; }
    std::optional<int> count() override
    {
        if (released || !readable)
            return std::nullopt;
        return int(text.size());
    }
    std::optional<TextRange> caret() override
    {
        if (released)
            return std::nullopt;
        return selection;
    }
    std::optional<WatchRead> read(const WatchReadPlan& plan) override
    {
        if (released || !readable)
            return std::nullopt;
        ++reads;
        if (const auto* range = std::get_if<WatchReadPlan::Range>(&plan.value)) {
            if (range->location < 0 || range->length < 1 || range->location + range->length > text.size())
                return std::nullopt;
            return WatchRead{text.mid(range->location, range->length), range->location, int(text.size())};
        }
        if (text.size() > std::get<WatchReadPlan::Whole>(plan.value).limit)
            return std::nullopt;
        return WatchRead{text, 0, int(text.size())};
    }
    std::optional<QString> placeholder() override { return placeholderText; }
    bool rebind(const std::function<bool(const QString&)>& accepting) override { return !released && accepting(text); }
    bool movedFocusIsNearbyButton() override { return nearbyButton; }
    void prepare() override { ++prepares; }
    void release() override { released = true; }
};

class NoWordsKnown final : public KnownWordChecking {
public:
    bool isKnown(const QString&) override { return false; }
};
