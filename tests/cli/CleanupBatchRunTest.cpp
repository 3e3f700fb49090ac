#include "cli/CleanupBatchRun.h"
#include "core/async/Continuation.h"
#include "core/queue/MainQueue.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <map>

using namespace CleanupCLI;

namespace {

// Items that finish when the test says so, or when they are cancelled.
struct HeldItems {
    std::map<int, std::unique_ptr<Continuation<QJsonObject>>> open;
    int mostInFlight = 0;
    QList<int> started;
    QList<int> ended;

    EvaluateItem evaluate()
    {
        return [this](int index, CancellationToken token) -> QCoro::Task<QJsonObject> {
            started.append(index);
            auto& continuation = open[index];
            continuation = std::make_unique<Continuation<QJsonObject>>();
            mostInFlight = std::max(mostInFlight, int(open.size()));
            // The awaiter holds the shared state, so the continuation itself
            // may go once it has been resumed.
            auto waiting = continuation->operator co_await();
            const auto cancelled = token.onCancel([this, index] { finish(open.find(index)); });
            const QJsonObject record = co_await waiting;
            ended.append(index);
            co_return record;
        };
    }
    bool finish(std::map<int, std::unique_ptr<Continuation<QJsonObject>>>::iterator item)
    {
        if (item == open.end())
            return false;
        auto continuation = std::move(item->second);
        const int index = item->first;
        open.erase(item);
        continuation->resume(QJsonObject{{QStringLiteral("index"), index}});
        return true;
    }
    // Finishes the newest item in flight, so items finish out of order.
    bool finishNewest() { return !open.empty() && finish(std::prev(open.end())); }
};

void keepFinishing(HeldItems& items, int times)
{
    if (times == 0)
        return;
    MainQueue::async([&items, times] {
        if (items.finishNewest())
            keepFinishing(items, times - 1);
    });
}

}

TEST(CleanupBatchRunTest, KeepsAtMostTheConcurrencyInFlightAndReportsInCompletionOrder)
{
    HeldItems items;
    QList<int> finished;
    keepFinishing(items, 1000);
    const bool complete = runItems(
        7, 3, items.evaluate(),
        [&](int index, const QJsonObject& record) {
            EXPECT_EQ(record[QStringLiteral("index")].toInt(), index);
            finished.append(index);
        },
        std::chrono::minutes(1));
    EXPECT_TRUE(complete);
    EXPECT_EQ(items.mostInFlight, 3);
    EXPECT_EQ(items.started, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(finished.size(), 7);
    EXPECT_EQ(finished.front(), 2) << "the newest of the first three finished first";
    EXPECT_TRUE(runItems(
        0, 3, items.evaluate(), [](int, const QJsonObject&) { FAIL(); }, std::chrono::minutes(1)));
}

TEST(CleanupBatchRunTest, ADeadlineKeepsTheRecordsOfFinishedItemsAndEndsTheOthers)
{
    HeldItems items;
    QList<int> finished;
    // Two items finish; the other two run until the deadline cancels them.
    keepFinishing(items, 2);
    const bool complete = runItems(
        5, 2, items.evaluate(), [&](int index, const QJsonObject&) { finished.append(index); },
        std::chrono::milliseconds(200));
    EXPECT_FALSE(complete);
    EXPECT_EQ(finished.size(), 2);
    // The cut-off items have ended (nothing of theirs outlives the run), no
    // further item started, and their late records are dropped.
    EXPECT_TRUE(items.open.empty());
    EXPECT_EQ(items.ended.size(), items.started.size());
    EXPECT_EQ(items.started.size(), 4);
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.size(), 2);
}

// A large batch's deadline is longer than a Qt timer counts in an int of
// milliseconds; it must stay long, never wrap into one that fires at once (2^32
// ms wrapped to 0) or never (2^31 ms wrapped below 0).
TEST(CleanupBatchRunTest, ADeadlineLongerThanATimerCanCountStaysLong)
{
    for (const std::chrono::milliseconds deadline :
         {std::chrono::milliseconds(1LL << 32), std::chrono::milliseconds(107'375LL * 40'000),
          std::chrono::milliseconds(std::numeric_limits<qint64>::max())}) {
        SCOPED_TRACE(deadline.count());
        HeldItems items;
        keepFinishing(items, 1000);
        EXPECT_TRUE(runItems(
            5, 1, items.evaluate(), [](int, const QJsonObject&) {}, deadline));
    }
}
