#include "audio/BoundedCaptureEngine.h"

#include "audio/AudioError.h"
#include "audio/AudioPCMBuffer.h"
#include "core/queue/MainQueue.h"
#include "core/queue/SerialQueue.h"
#include "core/text/DoubleText.h"
#include "core/time/LiveClock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// "0.15" for log lines that speak of seconds.
QString secondsText(Clock::Duration duration)
{
    return DoubleText::shortest(std::chrono::duration<double>(duration).count());
}

// A result handed from a slot's queue to the waiting caller.
template <typename T>
struct Outcome {
    std::mutex lock;
    std::condition_variable arrived;
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;

    void finish(std::optional<T> result, std::exception_ptr failure)
    {
        {
            std::lock_guard guard(lock);
            value = std::move(result);
            error = failure;
            done = true;
        }
        arrived.notify_all();
    }
};

}

// One inner engine with its own queue. `inner` is touched only on the
// queue; `isRetired` under `lock`; `abandoned` only on the caller's thread.
struct BoundedCaptureEngine::Slot {
    explicit Slot(uint64_t slotNumber)
        : number(slotNumber)
        , queue(std::make_unique<SerialQueue>(QStringLiteral("TalvenoraQuive.capture-engine.%1").arg(slotNumber)))
    {
    }

    bool retired()
    {
        std::lock_guard guard(lock);
        return isRetired;
    }
    void retire()
    {
        std::lock_guard guard(lock);
        isRetired = true;
    }
    void leaveTorn()
    {
        {
            std::lock_guard guard(tornLock);
            torn = true;
        }
        tornChanged.notify_all();
    }
    bool waitTorn(Clock::Duration timeout)
    {
        std::unique_lock guard(tornLock);
        return tornChanged.wait_for(guard, timeout, [this] { return torn; });
    }

    const uint64_t number;
    std::mutex lock;
    bool isRetired = false;
    std::unique_ptr<AudioCaptureEngine> inner;
    bool abandoned = false;
    std::mutex tornLock;
    std::condition_variable tornChanged;
    bool torn = false;
    // Declared last so that it goes first, while the fields above still
    // exist. A slot is only ever released after its teardown has run, so
    // its queue is idle by then.
    std::unique_ptr<SerialQueue> queue;
};

struct BoundedCaptureEngine::Forwarder {
    mutable std::mutex lock;
    std::function<void()> callback;
};

namespace {

// Stops and releases the slot's engine on its own queue, behind whatever is
// queued there (so behind a stuck call), hands the completion to the main
// queue and lets the slot go right there: a slot released on its own queue
// ends its thread without anyone waiting for it.
void tearDown(std::shared_ptr<BoundedCaptureEngine::Slot> slot, std::function<void()> then)
{
    BoundedCaptureEngine::Slot* raw = slot.get();
    raw->queue->async([raw, slot = std::move(slot), then = std::move(then)]() mutable {
        if (raw->inner) {
            raw->inner->stop();
            raw->inner.reset();
        }
        raw->leaveTorn();
        if (then)
            MainQueue::async(std::move(then));
        slot.reset();
    });
}

}

BoundedCaptureEngine::BoundedCaptureEngine(Duration deadline, int stuckLimit, Duration orderWait, Log log, Factory make,
                                           Clock* clock)
    : m_deadline(deadline)
    , m_stuckLimit(stuckLimit)
    , m_orderWait(orderWait)
    , m_clock(clock ? clock : &LiveClock::shared())
    , m_log(std::move(log))
    , m_make(std::move(make))
    , m_forwarder(std::make_shared<Forwarder>())
{
}

BoundedCaptureEngine::~BoundedCaptureEngine()
{
    if (m_slot && !m_slot->abandoned) {
        m_slot->retire();
        tearDown(std::move(m_slot), nullptr);
    }
}

QString BoundedCaptureEngine::currentQueueLabel() const
{
    return m_slot ? m_slot->queue->label() : QString();
}

std::shared_ptr<BoundedCaptureEngine::Slot> BoundedCaptureEngine::liveSlot()
{
    if (m_slot) {
        if (m_slot->retired())
            throw AudioError::engineUnresponsive();
        return m_slot;
    }
    if (m_stuck >= m_stuckLimit)
        throw AudioError::engineUnavailable();

    ++m_created;
    auto slot = std::make_shared<Slot>(m_created);
    std::shared_ptr<Slot> previous = std::move(m_previous);
    m_previous.reset();
    std::weak_ptr<Slot> weakSlot = slot;
    std::weak_ptr<Forwarder> weakForwarder = m_forwarder;
    Slot* raw = slot.get();
    raw->queue->async([raw, weakSlot, weakForwarder, previous = std::move(previous), orderWait = m_orderWait,
                       log = m_log, make = m_make]() mutable {
        if (previous) {
            if (!previous->waitTorn(orderWait) && log)
                log(QStringLiteral("Capture engine %1 has not stopped after %2 s; creating engine %3 anyway")
                        .arg(previous->number)
                        .arg(secondsText(orderWait))
                        .arg(raw->number));
            previous.reset();
        }
        std::unique_ptr<AudioCaptureEngine> engine;
        try {
            engine = make();
        } catch (const std::exception& error) {
            if (log)
                log(QStringLiteral("Capture engine %1 could not be made: %2")
                        .arg(raw->number)
                        .arg(QString::fromUtf8(error.what())));
            return;
        }
        if (!engine)
            return;
        // Changes of an engine that was rebuilt or abandoned are not passed on.
        engine->setOnConfigurationChange([weakSlot, weakForwarder] {
            auto forwarder = weakForwarder.lock();
            auto slot = weakSlot.lock();
            if (!forwarder || !slot || slot->retired())
                return;
            std::function<void()> callback;
            {
                std::lock_guard guard(forwarder->lock);
                callback = forwarder->callback;
            }
            if (callback)
                callback();
        });
        raw->inner = std::move(engine);
    });
    m_slot = slot;
    return slot;
}

template <typename T>
T BoundedCaptureEngine::run(const char* operation, std::function<T(AudioCaptureEngine&)> body)
{
    const std::shared_ptr<Slot> slot = liveSlot();
    auto outcome = std::make_shared<Outcome<T>>();
    Slot* raw = slot.get();
    raw->queue->async([raw, outcome, body = std::move(body)] {
        if (raw->retired() || !raw->inner) {
            outcome->finish(std::nullopt, std::make_exception_ptr(AudioError::engineUnresponsive()));
            return;
        }
        try {
            outcome->finish(body(*raw->inner), nullptr);
        } catch (...) {
            outcome->finish(std::nullopt, std::current_exception());
        }
    });

    {
        // The deadline covers the wait in the queue as well as the call.
        std::unique_lock guard(outcome->lock);
        if (outcome->arrived.wait_for(guard, m_deadline, [&] { return outcome->done; })) {
            if (outcome->error)
                std::rethrow_exception(outcome->error);
            return std::move(*outcome->value);
        }
    }
    abandon(slot, operation);
    throw AudioError::engineUnresponsive();
}

void BoundedCaptureEngine::runIgnoringFailure(const char* operation, std::function<void(AudioCaptureEngine&)> body)
{
    if (!m_slot || m_slot->retired())
        return;
    try {
        run<bool>(operation, [body = std::move(body)](AudioCaptureEngine& engine) {
            body(engine);
            return true;
        });
    } catch (...) {
    }
}

void BoundedCaptureEngine::abandon(const std::shared_ptr<Slot>& slot, const char* operation)
{
    slot->retire();
    slot->abandoned = true;
    ++m_stuck;
    if (m_log)
        m_log(QStringLiteral("Capture engine %1: %2 did not return within %3 s; abandoned (stuck: %4)")
                  .arg(slot->number)
                  .arg(QLatin1String(operation))
                  .arg(secondsText(m_deadline))
                  .arg(m_stuck));
    const Duration abandonedAt = m_clock->uptime();
    const LifetimeGuard::Watcher alive = m_lifetime.watch();
    const uint64_t number = slot->number;
    tearDown(slot, [this, alive, abandonedAt, number] {
        if (!alive.alive())
            return;
        --m_stuck;
        const auto elapsed
            = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock->uptime() - abandonedAt).count();
        if (m_log)
            m_log(QStringLiteral("Capture engine %1 returned after %2 ms and was released (stuck: %3)")
                      .arg(number)
                      .arg(elapsed)
                      .arg(m_stuck));
    });
}

bool BoundedCaptureEngine::isRunning()
{
    if (!m_slot)
        return false;
    return run<bool>("isRunning", [](AudioCaptureEngine& engine) { return engine.isRunning(); });
}

uint32_t BoundedCaptureEngine::deviceID()
{
    return run<uint32_t>("deviceID", [](AudioCaptureEngine& engine) { return engine.deviceID(); });
}

AudioFormat BoundedCaptureEngine::inputFormat()
{
    return run<AudioFormat>("inputFormat", [](AudioCaptureEngine& engine) { return engine.inputFormat(); });
}

AudioFormat BoundedCaptureEngine::hardwareFormat()
{
    return run<AudioFormat>("hardwareFormat", [](AudioCaptureEngine& engine) { return engine.hardwareFormat(); });
}

bool BoundedCaptureEngine::isBluetoothInput()
{
    return run<bool>("isBluetoothInput", [](AudioCaptureEngine& engine) { return engine.isBluetoothInput(); });
}

std::function<void()> BoundedCaptureEngine::onConfigurationChange() const
{
    std::lock_guard guard(m_forwarder->lock);
    return m_forwarder->callback;
}

void BoundedCaptureEngine::setOnConfigurationChange(std::function<void()> callback)
{
    std::lock_guard guard(m_forwarder->lock);
    m_forwarder->callback = std::move(callback);
}

void BoundedCaptureEngine::prepare()
{
    std::shared_ptr<Slot> slot;
    try {
        slot = liveSlot();
    } catch (...) {
        return;
    }
    Slot* raw = slot.get();
    // Never waits: a hanging engine only delays the next call.
    raw->queue->async([raw] {
        if (!raw->retired() && raw->inner)
            raw->inner->prepare();
    });
}

void BoundedCaptureEngine::selectDevice(uint32_t id)
{
    run<bool>("selectDevice", [id](AudioCaptureEngine& engine) {
        engine.selectDevice(id);
        return true;
    });
}

void BoundedCaptureEngine::installTap(TapBlock block, std::optional<AudioFormat> format)
{
    run<bool>("installTap", [block = std::move(block), format](AudioCaptureEngine& engine) {
        engine.installTap(block, format);
        return true;
    });
}

void BoundedCaptureEngine::removeTap()
{
    runIgnoringFailure("removeTap", [](AudioCaptureEngine& engine) { engine.removeTap(); });
}

void BoundedCaptureEngine::start()
{
    run<bool>("start", [](AudioCaptureEngine& engine) {
        engine.start();
        return true;
    });
}

void BoundedCaptureEngine::stop()
{
    runIgnoringFailure("stop", [](AudioCaptureEngine& engine) { engine.stop(); });
}

void BoundedCaptureEngine::rebuild()
{
    if (!m_slot)
        return;
    std::shared_ptr<Slot> slot = std::move(m_slot);
    m_slot.reset();
    if (slot->abandoned)
        return; // its teardown was queued when it was abandoned
    slot->retire();
    tearDown(slot, nullptr);
    m_previous = std::move(slot);
}

bool BoundedCaptureEngine::needsRebuild() const
{
    return m_slot && m_slot->retired();
}
