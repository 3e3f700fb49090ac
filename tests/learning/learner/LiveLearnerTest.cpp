// The key-evidence learner through the real stack: a dictation typed into
// the text-field application on the private display, the user's correction
// and its undoing made with XTest keys, the field followed by the live
// accessibility reader, and the term committed into (and taken back out of)
// a store in a temporary folder.
#include "insertion/LearnerHID.h"
#include "insertion/LearnerSystemTime.h"
#include "insertion/TargetCapture.h"
#include "insertion/TextInserter.h"
#include "learning/coordinator/CorrectionLearningCoordinator.h"
#include "learning/learner/AXLearnerFieldReader.h"
#include "learning/learner/CorrectionLearnerSession.h"
#include "learning/session/SystemLearnerClock.h"
#include "learning/session/SystemLearnerEvents.h"
#include "platform/KeyPositions.h"
#include "platform/fake/FakeInputActivity.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/TextFieldDesktopTest.h"

#include <QTemporaryDir>
#include <QWaitCondition>
#include <gtest/gtest.h>

#include <optional>

// Last: Xlib's macros would clash with the headers above.
#include "support/XTestUserKeys.h"
#include <X11/keysym.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {
// The live reader, noting what the learner's polls saw: a test waits for a
// poll that has seen the field after a key before it presses the next one,
// as a user's pauses between words would give. While a key is on its way
// the test holds the polls back, so that none reads the count before the
// application applied the key and the caret after.
class ObservedReader final : public LearnerFieldReading {
public:
    explicit ObservedReader(std::shared_ptr<LearnerFieldReading> live)
        : m_live(std::move(live))
    {
    }
    LearnerFieldCheck sameField() override { return m_live->sameField(); }
    // A poll reads the count and then the selection; the pair is held back
    // as one while a key is on its way.
    std::optional<int> count() override
    {
        QMutexLocker lock(&m_lock);
        while (m_held)
            m_changed.wait(&m_lock);
        m_inPoll = true;
        ++m_polls;
        lock.unlock();
        const auto count = m_live->count();
        if (!count) {
            // No selection read follows an unread count.
            lock.relock();
            m_inPoll = false;
            m_changed.wakeAll();
        }
        return count;
    }
    std::optional<TextRange> selection() override
    {
        const auto seen = m_live->selection();
        QMutexLocker lock(&m_lock);
        if (seen != m_lastSelection)
            m_pollsAtChange = m_polls;
        m_lastSelection = seen;
        m_inPoll = false;
        m_changed.wakeAll();
        return seen;
    }
    std::optional<QString> string(const TextRange& range) override { return m_live->string(range); }
    std::optional<QRect> bounds(const TextRange& range) override { return m_live->bounds(range); }
    void setAllowedRange(AllowedRange allowed) override { m_live->setAllowedRange(std::move(allowed)); }

    // Holding waits for a poll already reading to finish.
    void hold(bool held)
    {
        QMutexLocker lock(&m_lock);
        m_held = held;
        m_changed.wakeAll();
        while (held && m_inPoll)
            m_changed.wait(&m_lock);
    }
    // A poll saw the caret at `location`, and the next poll has begun (so
    // the learner has taken that reading in).
    bool settledAt(qint64 location)
    {
        QMutexLocker lock(&m_lock);
        return m_lastSelection == TextRange{location, 0} && m_polls > m_pollsAtChange;
    }

private:
    std::shared_ptr<LearnerFieldReading> m_live;
    QMutex m_lock;
    QWaitCondition m_changed;
    bool m_held = false;
    bool m_inPoll = false;
    int m_polls = 0;
    int m_pollsAtChange = 0;
    std::optional<TextRange> m_lastSelection;
};

struct LiveLearner : TextFieldDesktopTest {
    FakeInputActivity userInput;
    // The desktop's notice that the test application came forward arrives
    // at no moment a test can wait for, and would end the session as an
    // application switch; the event source's own tests cover the notices.
    FakeWorkspace quietDesktop;
    std::shared_ptr<ObservedReader> observed;
    // Events stamped on the uptime clock, as the X server's would be.
    std::optional<XTestUserKeys> keys;

    void SetUp() override
    {
        TextFieldDesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        keys.emplace(userInput, [] { return LearnerSystemTime::uptimeMs() * 1000000ull; });
        ASSERT_TRUE(keys->connected());
    }

    // One key as the user presses it, until the field shows `after`: the
    // key itself through XTest, its event and count through the input seam.
    void press(KeySym sym, quint16 position, const QString& after)
    {
        observed->hold(true);
        keys->press(sym, position);
        const bool shown = pumpUntil([&] { return target->get(u"line"_s).first == after; }, 5s);
        observed->hold(false);
        ASSERT_TRUE(shown) << target->get(u"line"_s).first.toStdString();
    }
};
}

TEST_F(LiveLearner, ACorrectionTypedInARealFieldIsLearnedAndTakenBackWhenRestored)
{
    QTemporaryDir folder;
    const auto store = LearnedTermStore::make(folder.path() + u"/Learned/learned-terms.json"_s);
    ASSERT_TRUE(store);
    QMutex linesLock;
    QStringList lines;
    CorrectionLearningCoordinator::Options options;
    options.store = store;
    options.clock = std::make_shared<SystemLearnerClock>();
    options.eventSource = std::make_shared<SystemLearnerEvents>(&userInput, &quietDesktop);
    options.readerFactory = [this](const InsertionReceipt& receipt) {
        // A test application on busy cores may answer later than a real one
        // is given.
        observed = std::make_shared<ObservedReader>(
            std::make_shared<AXLearnerFieldReader>(receipt, nullptr, nullptr, std::chrono::seconds(2)));
        return observed;
    };
    options.log = [&](const QString& line) {
        QMutexLocker lock(&linesLock);
        lines.append(line);
    };
    const auto coordinator = CorrectionLearningCoordinator::make(std::move(options));
    const auto log = [&] {
        QMutexLocker lock(&linesLock);
        return lines.join(u'\n').toStdString();
    };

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
    TextInserter::insert(u"Please ping Lorvik"_s, insertion, platform, {},
                         [&](const InsertionReceipt& r) { receipt = r; });
    ASSERT_TRUE(receipt);
    receipt->hidCountersAtEnrich = LearnerHID::counters(userInput);

    coordinator->arm(*receipt);
    const auto session = coordinator->activeSession();
    ASSERT_TRUE(session) << log();
    ASSERT_TRUE(pumpUntil([&] { return session->currentPhase() == CorrectionLearnerSession::Phase::armed; }, 10s))
        << log();

    // "Lorvik" becomes "Lorvick": the k is taken back and "ck" typed.
    press(XK_BackSpace, KeyPositions::deleteBackward, u"Please ping Lorvi"_s);
    ASSERT_TRUE(pumpUntil([&] { return observed->settledAt(17); }, 10s)) << log();
    press(XK_c, 8, u"Please ping Lorvic"_s);
    press(XK_k, 40, u"Please ping Lorvick"_s);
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
    EXPECT_TRUE(pumpUntil([&] { return session->termID() == learned; }, 5s)) << log();

    // The user puts "Lorvik" back: the term goes.
    ASSERT_TRUE(pumpUntil([&] { return observed->settledAt(19); }, 10s)) << log();
    press(XK_BackSpace, KeyPositions::deleteBackward, u"Please ping Lorvic"_s);
    press(XK_BackSpace, KeyPositions::deleteBackward, u"Please ping Lorvi"_s);
    ASSERT_TRUE(pumpUntil([&] { return observed->settledAt(17); }, 10s)) << log();
    press(XK_k, 40, u"Please ping Lorvik"_s);
    ASSERT_TRUE(pumpUntil([&] { return store->snapshot().terms.empty(); }, 10s)) << log();
    ASSERT_TRUE(pumpUntil([&] { return session->currentPhase() == CorrectionLearnerSession::Phase::ended; }, 5s));
    EXPECT_FALSE(session->isCancelled());
    EXPECT_TRUE(log().find("Correction learning: reverted outcome=done") != std::string::npos) << log();
}
