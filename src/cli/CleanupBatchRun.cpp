#include "cli/CleanupBatchRun.h"

#include "core/queue/MainQueue.h"
#include "core/time/Durations.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>

namespace CleanupCLI {

namespace {

// Shared with the item tasks, which may outlive runItems after a deadline.
struct Run {
    int count = 0;
    int next = 0;
    int done = 0;
    bool abandoned = false;
    EvaluateItem evaluate;
    ItemFinished finished;
    QEventLoop* loop = nullptr;
};

void startNext(const std::shared_ptr<Run>& run);

QCoro::Task<void> runItem(std::shared_ptr<Run> run, int index)
{
    QJsonObject record;
    try {
        auto evaluating = run->evaluate(index);
        record = co_await evaluating;
    } catch (...) {
        // An evaluation never fails; should one throw, its item still ends.
        record = {{QStringLiteral("error"), QStringLiteral("the item's evaluation failed")},
                  {QStringLiteral("itemTier"), QStringLiteral("error")}};
    }
    // The task may resume on a network thread: the record is handed over on
    // the main thread, where the next item is also started.
    MainQueue::async([run, index, record] {
        if (run->abandoned)
            return;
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
    run->loop = nullptr;
    const bool complete = run->done == run->count;
    run->abandoned = !complete;
    return complete;
}

}
