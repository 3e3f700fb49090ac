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
    environment.now = [] { return std::chrono::duration<double>(LiveClock::shared().uptime()).count(); };
    environment.randomUnit = [] {
        // An integer in 0...2^53, both ends included, scaled to [0, 1].
        quint64 value = QRandomGenerator::global()->bounded((quint64(1) << 53) + 1);
        return std::ldexp(double(value), -53);
    };
    environment.schedule = [](double delay, std::function<void()> action) -> Cancel {
        auto ms = std::chrono::milliseconds(qint64(std::ceil(std::max(delay, 0.0) * 1000)));
        TimerHandle handle = MainQueue::after(ms, std::move(action));
        return [handle] { handle.cancel(); };
    };
    return environment;
}
