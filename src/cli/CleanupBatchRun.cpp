#include "cli/CleanupBatchRun.h"

#include "core/async/CancellationSource.h"
#include "core/queue/MainQueue.h"
#include "core/time/Durations.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>

namespace CleanupCLI {

namespace {

// How long items cancelled at the deadline get to end.
constexpr std::chrono::seconds cancelledItemsLimit{5};

// Shared with the item tasks, which may outlive runItems when a cancelled
// item does not end in time.
struct Run {
    int count = 0;
    int next = 0;
    int done = 0;
    int running = 0;
    bool abandoned = false;
    EvaluateItem evaluate;
    ItemFinished finished;
    CancellationSource cancellation;
    QEventLoop* loop = nullptr;
};

void startNext(const std::shared_ptr<Run>& run);

QCoro::Task<void> runItem(std::shared_ptr<Run> run, int index)
{
    QJsonObject record;
    try {
        auto evaluating = run->evaluate(index, run->cancellation.token());
        record = co_await evaluating;
    } catch (...) {
        // An evaluation never fails; should one throw, its item still ends.
        record = {{QStringLiteral("error"), QStringLiteral("the item's evaluation failed")},
                  {QStringLiteral("itemTier"), QStringLiteral("error")}};
    }
    // The task may resume on a network thread: the record is handed over on
    // the main thread, where the next item is also started.
    MainQueue::async([run, index, record] {
        --run->running;
        if (run->abandoned) {
            if (run->running == 0 && run->loop)
                run->loop->quit();
            return;
        }
        ++run->done;
        run->finished(index, record);
        startNext(run);
        if (run->done == run->count && run->loop)
            run->loop->quit();
    });
}

void startNext(const std::shared_ptr<Run>& run)
{
    if (run->abandoned || run->next >= run->count)
        return;
    ++run->running;
    runItem(run, run->next++);
}

}

bool runItems(int count, int concurrency, EvaluateItem evaluate, ItemFinished finished,
              std::chrono::milliseconds deadline)
{
    auto run = std::make_shared<Run>();
    run->count = count;
    run->evaluate = std::move(evaluate);
    run->finished = std::move(finished);
    if (count == 0)
        return true;
    for (int i = 0; i < std::max(1, concurrency) && i < count; ++i)
        startNext(run);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(Durations::timerInterval(deadline));
    run->loop = &loop;
    if (run->done < run->count)
        loop.exec();
    const bool complete = run->done == run->count;
    run->abandoned = !complete;
    if (!complete) {
        // What is still running is cut off: cancelled items end (their
        // frames and what they hold are freed) before the caller goes on.
        run->cancellation.cancel();
        timer.start(cancelledItemsLimit);
        if (run->running > 0)
            loop.exec();
    }
    run->loop = nullptr;
    return complete;
}

}
