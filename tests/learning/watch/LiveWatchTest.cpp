// Correction learning through the real stack: a dictation typed into the
// text-field application on the private display, the user's correction made
// with XTest keys, the field followed by the live accessibility reader, and
// the term committed into a store in a temporary folder.
#include "core/shared/SharedInstances.h"
#include "insertion/InsertionPlatform.h"
#include "insertion/TargetCapture.h"
#include "insertion/TextInserter.h"
#include "learning/coordinator/CorrectionLearningCoordinator.h"
#include "learning/learner/AXLearnerFieldReader.h"
#include "learning/session/SystemLearnerClock.h"
#include "learning/session/SystemLearnerEvents.h"
#include "learning/watch/AXWatchFieldReader.h"
#include "learning/watch/CorrectionWatchSession.h"
#include "learning/watch/WatchTestSupport.h"
#include "platform/Accessibility.h"
#include "platform/KeyPositions.h"
#include "platform/Workspace.h"
#include "platform/fake/FakeInputActivity.h"
#include "support/EventLoopPump.h"
#include "support/TextFieldDesktopTest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

// Last: Xlib's macros would clash with the headers above.
#include "support/XTestUserKeys.h"
#include <X11/keysym.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {
struct LiveWatch : TextFieldDesktopTest {
    FakeInputActivity userInput;
    std::optional<XTestUserKeys> keys;

    void SetUp() override
    {
        TextFieldDesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        keys.emplace(userInput);
        ASSERT_TRUE(keys->connected());
    }

    void press(KeySym sym, quint16 position) { keys->press(sym, position); }
};
}

TEST_F(LiveWatch, AUsersCorrectionInARealFieldIsLearnedAndCanBeUndone)
{
    QTemporaryDir folder;
    const auto store = LearnedTermStore::make(folder.path() + u"/Learned/learned-terms.json"_s);
    ASSERT_TRUE(store);
    QMutex linesLock;
    QStringList lines;
    CorrectionLearningCoordinator::Options options;
    options.store = store;
    options.clock = std::make_shared<SystemLearnerClock>();
    options.eventSource = std::make_shared<SystemLearnerEvents>(&userInput, platform.workspace);
    options.watchReaderFactory
        = [](const WatchDelivery& delivery) { return std::make_shared<AXWatchFieldReader>(delivery); };
    options.knownWords = std::make_shared<NoWordsKnown>();
    options.log = [&](const QString& line) {
        QMutexLocker lock(&linesLock);
        lines.append(line);
    };
    const auto coordinator = CorrectionLearningCoordinator::make(std::move(options));
    const auto log = [&] {
        QMutexLocker lock(&linesLock);
        return lines.join(u'\n').toStdString();
    };

    target->set(u"text"_s, u""_s, 0);
    ASSERT_EQ(target->command("focus text"), QByteArray("ok"));
    InsertionTarget keyDown;
    ASSERT_TRUE(pumpUntil(
        [&] {
            keyDown = TextInserter::captureRecordingTarget(platform);
            return keyDown.element.has_value() && keyDown.role == u"AXTextArea"_s;
        },
        5s));
    std::optional<WatchDelivery> delivery;
    InsertionOptions insertion;
    insertion.expectedTarget = keyDown;
    TextInserter::insert(u"Please ping Lorvik today."_s, insertion, platform, {}, {}, {},
                         [&](const WatchDelivery& d) { delivery = d; });
    ASSERT_TRUE(delivery);
    ASSERT_EQ(target->get(u"text"_s).first, u"Please ping Lorvik today."_s);

    coordinator->arm(delivery, std::nullopt);
    const auto session = coordinator->activeWatch();
    ASSERT_TRUE(session);
    ASSERT_TRUE(pumpUntil([&] { return session->currentPhase() == CorrectionWatchSession::Phase::watching; }, 10s))
        << log();

    // The caret goes back over "k today." and the user adds the missing c.
    for (int i = 0; i < 8; ++i)
        press(XK_Left, KeyPositions::leftArrow);
    press(XK_c, 8);
    ASSERT_TRUE(pumpUntil([&] { return target->get(u"text"_s).first == u"Please ping Lorvick today."_s; }, 5s))
        << target->get(u"text"_s).first.toStdString();
    // The watch follows the corrected span before the next dictation begins.
    ASSERT_TRUE(pumpUntil(
        [&] {
            const auto span = session->currentSpan();
            return span && span->end - span->start == 26;
        },
        10s))
        << log();

    coordinator->cancel(LearnerCancelReason::newDictation);
    std::optional<QUuid> learned;
    ASSERT_TRUE(pumpUntil(
        [&] {
            for (const auto& term : store->snapshot().terms) {
                if (term.term == u"Lorvick"_s)
                    learned = term.id;
            }
            return learned.has_value();
        },
        10s))
        << log();
    // The store publishes the term before the session hears of its commit.
    EXPECT_TRUE(pumpUntil([&] { return !session->termIDs().isEmpty(); }, 10s)) << log();
    EXPECT_EQ(session->termIDs(), QList<QUuid>{*learned});
    EXPECT_EQ(session->heldTextUnits(), 0);

    // The notice's undo takes the term back.
    std::optional<LearnedTermStore::ChangeOutcome> undone;
    coordinator->remove(*learned, LearnedTermStore::SuppressionReason::undone,
                        [&](LearnedTermStore::ChangeOutcome outcome) { undone = outcome; });
    ASSERT_TRUE(pumpUntil([&] { return undone.has_value(); }, 5s));
    EXPECT_EQ(*undone, LearnedTermStore::ChangeOutcome::done);
    EXPECT_TRUE(store->snapshot().terms.empty());
}

TEST_F(LiveWatch, TheLearnerReaderReadsTextAndBoundsOfTheRealField)
{
    target->set(u"line"_s, u""_s, 0);
    ASSERT_EQ(target->command("focus line"), QByteArray("ok"));
    InsertionTarget keyDown;
    ASSERT_TRUE(pumpUntil(
        [&] {
            keyDown = TextInserter::captureRecordingTarget(platform);
            return keyDown.element.has_value() && keyDown.role == u"AXTextField"_s;
        },
        5s));
    std::optional<InsertionReceipt> receipt;
    InsertionOptions insertion;
    insertion.expectedTarget = keyDown;
    TextInserter::insert(u"Meet Lorvik at noon"_s, insertion, platform, {},
                         [&](const InsertionReceipt& r) { receipt = r; });
    ASSERT_TRUE(receipt);

    AXLearnerFieldReader reader(*receipt);
    ASSERT_EQ(reader.sameField(), LearnerFieldCheck::same());
    EXPECT_EQ(reader.count(), 19);
    EXPECT_EQ(reader.selection(), (TextRange{19, 0}));
    reader.setAllowedRange([] { return TextRange{5, 6}; });
    EXPECT_EQ(reader.string({5, 6}), u"Lorvik"_s);
    const auto word = reader.bounds({5, 6});
    const auto whole = reader.bounds({5, 1});
    ASSERT_TRUE(word && whole);
    EXPECT_GT(word->width(), whole->width());
    EXPECT_GT(word->height(), 0);
    EXPECT_EQ(reader.string({0, 4}), std::nullopt);

    ASSERT_EQ(target->command("focus text"), QByteArray("ok"));
    EXPECT_TRUE(pumpUntil([&] { return reader.sameField() == LearnerFieldCheck::changed(u"focus"_s); }, 5s));
}
