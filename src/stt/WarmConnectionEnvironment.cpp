#include "stt/WarmConnectionEnvironment.h"

#include "core/queue/MainQueue.h"
#include "core/time/LiveClock.h"

#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <cmath>

WarmConnectionEnvironment WarmConnectionEnvironment::live()
{
    WarmConnectionEnvironment environment;
    environment.now = [] { return LiveClock::shared().uptime(); };
    environment.randomUnit = [] {
        // An integer in 0...2^53, both ends included, scaled to [0, 1].
        quint64 value = QRandomGenerator::global()->bounded((quint64(1) << 53) + 1);
        return std::ldexp(double(value), -53);
    };
    environment.schedule = [](Clock::Duration delay, std::function<void()> action) -> Cancel {
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, Clock::Duration::zero()));
        TimerHandle handle = MainQueue::after(ms, std::move(action));
        return [handle] { handle.cancel(); };
    };
    return environment;
}
