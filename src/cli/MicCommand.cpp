#include "cli/MicCommand.h"

#include "audio/AudioCapture.h"
#include "audio/AudioDevices.h"
#include "cli/StandardStreams.h"

#include "core/error/ErrorText.h"
#include "core/time/Durations.h"
#include "core/time/LiveClock.h"

#include <QEventLoop>
#include <atomic>
#include <cmath>

using namespace Qt::StringLiterals;

namespace MicCommand {

std::optional<std::chrono::nanoseconds> duration(const QStringList& arguments)
{
    double seconds = 3;
    if (!arguments.isEmpty()) {
        bool ok = false;
        const double value = arguments.first().toDouble(&ok);
        if (ok && std::isfinite(value))
            seconds = value;
    }
    return Durations::fromSeconds(seconds, longest);
}

namespace {

QString describe(const std::exception_ptr& error)
{
    return ErrorText::userTextOf(error);
}

// Written by the capture's audio thread, read after it stopped.
struct Levels {
    std::atomic<int> callbacks{0};
    std::atomic<float> peak{0};
};

}

int run(const QStringList& arguments, const Environment& environment)
{
    Clock& clock = environment.clock ? *environment.clock : LiveClock::shared();
    const auto recordFor = duration(arguments);
    if (!recordFor) {
        environment.err(u"--mic: the duration must be a number of seconds from 0 to %1"_s.arg(
            std::chrono::duration_cast<std::chrono::seconds>(longest).count()));
        return 64;
    }
    auto levels = std::make_shared<Levels>();
    AudioCapture capture;
    capture.setOnLevel([levels](float level) {
        levels->callbacks.fetch_add(1, std::memory_order_relaxed);
        float peak = levels->peak.load(std::memory_order_relaxed);
        while (level > peak && !levels->peak.compare_exchange_weak(peak, level, std::memory_order_relaxed)) { }
    });
    capture.setOnChunk([](const QByteArray&) {});

    environment.out(u"microphone permission: %1 (3 = authorized)"_s.arg(AudioDevices::microphoneStatus()));
    try {
        capture.start(16000);
    } catch (...) {
        environment.err(u"mic error: "_s + describe(std::current_exception()));
        return 1;
    }
    QEventLoop loop;
    const TimerHandle done = clock.schedule(*recordFor, [&loop] { loop.quit(); });
    loop.exec();
    capture.stop(false);
    environment.out(u"level callbacks: %1, peak level: %2"_s.arg(levels->callbacks.load())
                        .arg(QString::asprintf("%.2f", double(levels->peak.load()))));
    return 0;
}

int runOnStandardStreams(const QStringList& arguments)
{
    Environment environment;
    environment.out = &StandardStreams::out;
    environment.err = &StandardStreams::err;
    return run(arguments, environment);
}

}
