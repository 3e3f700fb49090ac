#include "controller/DictationJob.h"
#include "controller/JobGuard.h"
#include "controller/QueuedDictationCard.h"
#include "core/async/CancellationSource.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Stage = DictationJob::Stage;

TEST(DictationJobTest, StageDecidesFlightAndTargetCapture)
{
    struct Row {
        Stage stage;
        bool inFlight;
        bool acceptsCapture;
    };
    const Row rows[] = {
        {Stage::idle, false, false},     {Stage::recording, false, true}, {Stage::finishing, true, true},
        {Stage::processing, true, true}, {Stage::settled, false, false},
    };
    DictationJob job(1);
    for (const Row& row : rows) {
        job.stage = row.stage;
        EXPECT_EQ(job.isInFlight(), row.inFlight) << DictationJob::rawValue(row.stage).toStdString();
        EXPECT_EQ(job.acceptsTargetCapture(), row.acceptsCapture) << DictationJob::rawValue(row.stage).toStdString();
        // Without a durable recording nothing is being recovered.
        EXPECT_FALSE(job.isRecoveringTranscript());
    }
    EXPECT_TRUE(job.countsTowardUsage);
}

TEST(DictationJobTest, CardWithoutDeliveryBecomesCopyOnlyWithItsReason)
{
    QueuedDictationCard card;
    card.sequence = 3;
    card.state = OverlayState::result(u"text"_s);
    card.reason = u"typed later"_s;
    EXPECT_EQ(card.withoutDelivery().reason, u"typed later"_s);

    card.delivery = QueuedDictationCard::Delivery{InsertionTarget(), true, false, u"copy it"_s};
    const QueuedDictationCard copyOnly = card.withoutDelivery();
    EXPECT_FALSE(copyOnly.delivery);
    EXPECT_EQ(copyOnly.reason, u"copy it"_s);
    EXPECT_EQ(copyOnly.sequence, 3);
    EXPECT_EQ(copyOnly.state, card.state);
}

TEST(JobGuardTest, StepStopsOnceGenerationStageCancellationOrOwnerChange)
{
    auto owner = std::make_unique<LifetimeGuard>();
    auto job = std::make_shared<DictationJob>(1);
    job->stage = Stage::processing;
    CancellationSource cancel;
    const JobGuard guard(owner->watch(), job, cancel.token());

    EXPECT_EQ(guard.job(Stage::processing), job);
    EXPECT_EQ(guard.job(Stage::finishing), nullptr);

    int calls = 0;
    auto callback = guard.guarded([&calls](DictationJob&, int add) { calls += add; });
    callback(2);
    EXPECT_EQ(calls, 2);

    const JobGuard untouched(owner->watch(), job);
    job->renewGeneration();
    EXPECT_FALSE(untouched.holds());
    callback(5);
    EXPECT_EQ(calls, 2);

    const JobGuard renewed(owner->watch(), job, cancel.token());
    EXPECT_TRUE(renewed.holds());
    cancel.cancel();
    EXPECT_FALSE(renewed.holds());

    const JobGuard fresh(owner->watch(), job);
    owner.reset();
    EXPECT_FALSE(fresh.holds());

    const LifetimeGuard living;
    auto released = std::make_shared<DictationJob>(2);
    const JobGuard orphan(living.watch(), released);
    released.reset();
    EXPECT_FALSE(orphan.holds()) << "the guard does not keep the job alive";
}
