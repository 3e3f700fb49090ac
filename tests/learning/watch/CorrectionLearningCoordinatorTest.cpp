// The coordinator with a real learned-term store in a temporary folder, a
// learner clock the test moves and a field the test edits.
#include "learning/coordinator/CorrectionLearningCoordinator.h"
#include "learning/LearnedStoreTestSupport.h"
#include "learning/learner/CorrectionLearnerSession.h"
#include "learning/learner/LearnerTestSupport.h"
#include "learning/retyped/RetypedTermLearningSession.h"
#include "learning/retyped/RetypedTestSupport.h"
#include "learning/watch/CorrectionWatchSession.h"
#include "learning/watch/WatchTestSupport.h"
#include "support/EventLoopPump.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
struct CoordinatorTest : ::testing::Test {
    StoreHarness harness;
    std::shared_ptr<LearnedTermStore> store = harness.make();
    std::shared_ptr<ManualLearnerClock> clock = std::make_shared<ManualLearnerClock>();
    std::shared_ptr<FakeLearnerEvents> events = std::make_shared<FakeLearnerEvents>();
    std::shared_ptr<FakeWatchField> field;
    QStringList lines;
    QStringList autoAdded;
    int vocabularyChanges = 0;
    std::shared_ptr<CorrectionLearningCoordinator> coordinator;

    void SetUp() override
    {
        CorrectionLearningCoordinator::Options options;
        options.store = store;
        options.clock = clock;
        options.eventSource = events;
        options.onVocabularyChanged = [this] { ++vocabularyChanges; };
        options.watchReaderFactory = [this](const WatchDelivery&) { return field; };
        options.knownWords = std::make_shared<NoWordsKnown>();
        options.onAutoAdded = [this](const QStringList& terms, const QList<QUuid>&) { autoAdded += terms; };
        options.runOnMain = [this](std::function<void()> work) { clock->runWorker(std::move(work)); };
        options.log = [this](const QString& line) { lines.append(line); };
        coordinator = CorrectionLearningCoordinator::make(std::move(options));
    }

    WatchDelivery delivery(const QString& text, quint64 submittedAt) const
    {
        return WatchDelivery{InsertionReceipt::Method::accessibility,
                             7,
                             std::nullopt,
                             AccessibilityElement(u":1.9"_s, u"/field"_s),
                             u"AXTextField"_s,
                             std::nullopt,
                             std::nullopt,
                             text,
                             submittedAt,
                             std::nullopt,
                             false,
                             false};
    }

    std::shared_ptr<CorrectionWatchSession> armAndCorrect()
    {
        field = std::make_shared<FakeWatchField>();
        field->text = u"Please ping Lorvik today."_s;
        coordinator->arm(delivery(field->text, clock->now), std::nullopt);
        clock->advance(200);
        events->key(40);
        field->text = u"Please ping Lorvick today."_s;
        clock->advance(CorrectionWatchSession::editPollDelayMs);
        return coordinator->activeWatch();
    }

    QStringList storedTerms() const
    {
        QStringList terms;
        for (const auto& term : store->current().terms)
            terms.append(term.term);
        return terms;
    }
};
}

TEST_F(CoordinatorTest, ANewDictationLetsTheWatchCommitIntoTheStore)
{
    const auto session = armAndCorrect();
    ASSERT_TRUE(session);
    coordinator->cancel(LearnerCancelReason::newDictation);
    clock->advance(1);

    EXPECT_EQ(storedTerms(), QStringList{u"Lorvick"_s});
    EXPECT_EQ(autoAdded, QStringList{u"Lorvick"_s});
    EXPECT_EQ(session->termIDs().size(), 1);
    EXPECT_EQ(vocabularyChanges, 1);
    EXPECT_TRUE(lines.contains(u"Correction learning: committed outcome=created elapsedMs=350"_s))
        << lines.join(u'\n').toStdString();

    // The same correction again is already known: no notice of a new term.
    autoAdded.clear();
    armAndCorrect();
    coordinator->cancel(LearnerCancelReason::newArming);
    clock->advance(1);
    EXPECT_TRUE(lines.contains(u"Correction learning: committed outcome=duplicate elapsedMs=350"_s));
    EXPECT_TRUE(autoAdded.isEmpty());
    EXPECT_EQ(vocabularyChanges, 1);
}

TEST_F(CoordinatorTest, RefusalsToArmEachWriteOneLine)
{
    const auto running = armAndCorrect();
    coordinator->arm(std::nullopt, std::nullopt);
    clock->drain();
    EXPECT_EQ(running->currentPhase(), CorrectionWatchSession::Phase::ended);
    EXPECT_TRUE(lines.contains(u"Correction learning: watch not armed reason=no-delivery"_s));
    EXPECT_TRUE(
        lines.contains(u"Correction learning: watch ended reason=new-arming polls=1 changes=1 elapsedMs=350"_s));

    clock->advance(1500);
    coordinator->setEnabled(false);
    coordinator->arm(delivery(u"Hello there"_s, clock->now - 1500), std::nullopt);
    EXPECT_TRUE(lines.contains(u"Correction learning: watch not armed reason=disabled method=ax chromium=0 bundle=? "
                               u"role=AXTextField elapsedMs=1500"_s));
    coordinator->setEnabled(true);
    field = std::make_shared<FakeWatchField>();
    coordinator->arm(delivery(u"Hello there"_s, clock->now), std::nullopt);
    EXPECT_EQ(coordinator->activeWatch()->currentPhase(), CorrectionWatchSession::Phase::confirming);

    field.reset();
    coordinator->arm(delivery(u"Hello there"_s, clock->now), std::nullopt);
    EXPECT_TRUE(lines.last().startsWith(u"Correction learning: watch not armed reason=reader-unavailable"_s));
}

TEST_F(CoordinatorTest, SwitchingOffAndDictionaryEditsCancelTheRunningWatch)
{
    struct Case {
        std::function<void(CorrectionLearningCoordinator&)> act;
        QString reason;
    };
    const Case cases[] = {
        {[](CorrectionLearningCoordinator& c) { c.setEnabled(false); }, u"toggle-off"_s},
        {[](CorrectionLearningCoordinator& c) {
             c.remove(QUuid::createUuid(), LearnedTermStore::SuppressionReason::removed);
         },
         u"removed"_s},
        {[](CorrectionLearningCoordinator& c) { c.edit(QUuid::createUuid(), u"Lorvek"_s); }, u"edited"_s},
        {[](CorrectionLearningCoordinator& c) { c.clearLearned(); }, u"cleared"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        coordinator->setEnabled(true);
        const auto session = armAndCorrect();
        c.act(*coordinator);
        EXPECT_TRUE(session->isCancelled());
        EXPECT_TRUE(lines.contains(u"Correction learning: watch cancelled reason="_s + c.reason));
        EXPECT_GT(coordinator->authority()->epoch(), session->epoch());
        clock->advance(CorrectionWatchSession::hardCapMs);
        EXPECT_TRUE(storedTerms().isEmpty());
    }
}

TEST_F(CoordinatorTest, OnlyTheSystemEditorsTextAreasArmARetypedSession)
{
    CorrectionLearningCoordinator::Options options;
    options.store = store;
    options.clock = clock;
    options.eventSource = events;
    auto keys = std::make_shared<ScriptedKeys>();
    options.retypedInputFactory = [keys] { return keys; };
    options.readerFactory = [](const InsertionReceipt&) { return std::make_shared<ScriptedField>(); };
    options.log = [this](const QString& line) { lines.append(line); };
    const auto retyping = CorrectionLearningCoordinator::make(std::move(options));
    EXPECT_TRUE(retyping->automaticLearningAvailable());
    EXPECT_FALSE(retyping->watchesDeliveries());

    const auto receipt = [](InsertionReceipt::Method method, QString bundle, QString role, std::optional<QString> sub) {
        return InsertionReceipt{
            method,     3, bundle, AccessibilityElement(u":1.4"_s, u"/t"_s), role, sub, std::nullopt, {0, 0}, 0,
            u"Hello"_s, 0, {}};
    };
    const auto accessibility = InsertionReceipt::Method::accessibility;
    const QString editor = u"com.apple.TextEdit"_s;
    const InsertionReceipt refused[] = {
        receipt(InsertionReceipt::Method::paste, editor, u"AXTextArea"_s, std::nullopt),
        receipt(accessibility, u"org.example.other"_s, u"AXTextArea"_s, std::nullopt),
        receipt(accessibility, editor, u"AXTextField"_s, std::nullopt),
        receipt(accessibility, editor, u"AXTextArea"_s, u"AXSecureTextField"_s),
    };
    for (const auto& r : refused) {
        lines.clear();
        retyping->arm(std::nullopt, r);
        EXPECT_EQ(lines, QStringList{u"Correction learning: not armed reason=unsupported-editor elapsedMs=0"_s});
        EXPECT_FALSE(retyping->activeRetyped());
    }
    retyping->arm(std::nullopt, receipt(accessibility, editor, u"AXTextArea"_s, std::nullopt));
    ASSERT_TRUE(retyping->activeRetyped());
    ASSERT_TRUE(drainMainQueue());
    EXPECT_TRUE(keys->input) << "the session started and listens to the keyboard";
    retyping->cancel(LearnerCancelReason::newDictation);
    EXPECT_TRUE(lines.contains(u"Correction learning: explicit-term ended reason=new-dictation"_s));
}

TEST_F(CoordinatorTest, WithoutFactoriesAReadableReceiptArmsTheKeyEvidenceLearner)
{
    auto learnerField = std::make_shared<EditableLearnerField>();
    QStringList noticed;
    CorrectionLearningCoordinator::Options options;
    options.store = store;
    options.clock = clock;
    options.eventSource = events;
    options.readerFactory = [&learnerField](const InsertionReceipt&) { return learnerField; };
    options.onCommitted = [&noticed](const QString& term, const QUuid&, std::optional<QRectF>) { noticed += term; };
    options.log = [this](const QString& line) { lines.append(line); };
    const auto learning = CorrectionLearningCoordinator::make(std::move(options));
    EXPECT_FALSE(learning->automaticLearningAvailable());

    const QString dictated = u"Please ping Lorvik before lunch."_s;
    const auto armOnce = [&] {
        learnerField->text = dictated;
        learnerField->selected = {dictated.size(), 0};
        learning->arm(std::nullopt, InsertionReceipt{InsertionReceipt::Method::paste,
                                                     3,
                                                     u"org.example.chat"_s,
                                                     AccessibilityElement(u":1.4"_s, u"/t"_s),
                                                     u"AXTextField"_s,
                                                     std::nullopt,
                                                     std::nullopt,
                                                     {0, 0},
                                                     0,
                                                     dictated,
                                                     clock->now,
                                                     events->counters});
        clock->advance(0);
        return learning->activeSession();
    };
    const auto session = armOnce();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->currentPhase(), CorrectionLearnerSession::Phase::armed);

    LearnerUser user{*clock, *events, *learnerField};
    user.click({17, 0});
    clock->advance(200);
    user.type(u"c"_s);
    clock->advance(1000);
    EXPECT_EQ(storedTerms(), QStringList{u"Lorvick"_s}) << lines.join(u'\n').toStdString();
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(noticed, QStringList{u"Lorvick"_s});

    // The undo chord takes the term back out of the store.
    user.chord(6, [&] {
        learnerField->text = dictated;
        learnerField->selected = {17, 0};
    });
    clock->advance(200);
    EXPECT_TRUE(storedTerms().isEmpty());
    EXPECT_EQ(session->currentPhase(), CorrectionLearnerSession::Phase::ended);

    // Clearing the dictionary cancels a running learner before the epoch grows.
    const auto next = armOnce();
    ASSERT_TRUE(next);
    learning->clearLearned();
    EXPECT_TRUE(lines.contains(u"Correction learning: cancelled reason=cleared elapsedMs=0"_s));
    EXPECT_GT(learning->authority()->epoch(), next->epoch() + 1);
}
