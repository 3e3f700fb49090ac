// The key-evidence learner through the real stack: a dictation typed into
// the text-field application on the private display, the user's correction
// and its undoing made with XTest keys, the field followed by the live
// accessibility reader, and the term committed into (and taken back out of)
// a store in a temporary folder.
//
// Keys posted through XTest are this application's own to the platform's
// input watcher, so each key's hardware count and event reach the event
// source through the input seam, stamped on the uptime clock as the X
// server's would be.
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
#include "support/TextFieldDesktopTest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {
// The live reader, noting what the learner's polls saw: a test waits for a
// poll that has seen the field after a key before it presses the next one,
// as a user's pauses between words would give.
class ObservedReader final : public LearnerFieldReading {
public:
    explicit ObservedReader(std::shared_ptr<LearnerFieldReading> live)
        : m_live(std::move(live))
    {
    }
    LearnerFieldCheck sameField() override
    {
        QMutexLocker lock(&m_lock);
        ++m_checks;
        lock.unlock();
        return m_live->sameField();
    }
    std::optional<int> count() override { return m_live->count(); }
    std::optional<TextRange> selection() override
    {
        const auto seen = m_live->selection();
        QMutexLocker lock(&m_lock);
        if (seen != m_lastSelection)
            m_checksAtChange = m_checks;
        m_lastSelection = seen;
        return seen;
    }
    std::optional<QString> string(const TextRange& range) override { return m_live->string(range); }
    std::optional<QRect> bounds(const TextRange& range) override { return m_live->bounds(range); }
    void setAllowedRange(AllowedRange allowed) override { m_live->setAllowedRange(std::move(allowed)); }

    // A poll saw the caret at `location`, and the next poll has begun (so
    // the learner has taken that reading in).
    bool settledAt(qint64 location)
    {
        QMutexLocker lock(&m_lock);
        return m_lastSelection == TextRange{location, 0} && m_checks > m_checksAtChange;
    }

private:
    std::shared_ptr<LearnerFieldReading> m_live;
    QMutex m_lock;
    int m_checks = 0;
    int m_checksAtChange = 0;
    std::optional<TextRange> m_lastSelection;
};

struct LiveLearner : TextFieldDesktopTest {
    FakeInputActivity userInput;
    Display* display = nullptr;

    void SetUp() override
    {
        TextFieldDesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        display = XOpenDisplay(nullptr);
        ASSERT_TRUE(display);
    }

    void TearDown() override
    {
        if (display)
            XCloseDisplay(display);
        TextFieldDesktopTest::TearDown();
    }

    void post(const InputEvent& event)
    {
        InputEvent stamped = event;
        stamped.timestamp = LearnerSystemTime::uptimeMs() * 1000000ull;
        userInput.raise(stamped);
    }

    void press(KeySym sym, quint16 position)
    {
        const KeyCode code = XKeysymToKeycode(display, sym);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        for (const quint32 type : {quint32(InputEvent::keyDown), quint32(InputEvent::keyUp)}) {
            InputEvent event;
            event.type = type;
            event.keyCode = position;
            post(event);
        }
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
    std::shared_ptr<ObservedReader> observed;
    CorrectionLearningCoordinator::Options options;
    options.store = store;
    options.clock = std::make_shared<SystemLearnerClock>();
    options.eventSource = std::make_shared<SystemLearnerEvents>(&userInput, platform.workspace);
    options.readerFactory = [&observed](const InsertionReceipt& receipt) {
        observed = std::make_shared<ObservedReader>(std::make_shared<AXLearnerFieldReader>(receipt));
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
    press(XK_BackSpace, KeyPositions::deleteBackward);
    ASSERT_TRUE(pumpUntil([&] { return observed->settledAt(17); }, 10s)) << log();
    press(XK_c, 8);
    press(XK_k, 40);
    ASSERT_TRUE(pumpUntil([&] { return target->get(u"line"_s).first == u"Please ping Lorvick"_s; }, 5s));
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
    EXPECT_EQ(session->termID(), learned);

    // The user puts "Lorvik" back: the term goes.
    ASSERT_TRUE(pumpUntil([&] { return observed->settledAt(19); }, 10s)) << log();
    press(XK_BackSpace, KeyPositions::deleteBackward);
    press(XK_BackSpace, KeyPositions::deleteBackward);
    ASSERT_TRUE(pumpUntil([&] { return observed->settledAt(17); }, 10s)) << log();
    press(XK_k, 40);
    ASSERT_TRUE(pumpUntil([&] { return store->snapshot().terms.empty(); }, 10s)) << log();
    ASSERT_TRUE(pumpUntil([&] { return session->currentPhase() == CorrectionLearnerSession::Phase::ended; }, 5s));
    EXPECT_FALSE(session->isCancelled());
    EXPECT_TRUE(log().find("Correction learning: reverted outcome=done") != std::string::npos) << log();
}
