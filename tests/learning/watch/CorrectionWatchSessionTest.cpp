// The watch session on a learner clock the test moves, with a field and
// input events the test drives.
#include "learning/watch/CorrectionWatchSession.h"
#include "learning/watch/WatchTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr quint16 kKey = 40;
constexpr quint16 returnKey = 36;

struct WatchSessionTest : ::testing::Test {
    std::shared_ptr<ManualLearnerClock> clock = std::make_shared<ManualLearnerClock>();
    std::shared_ptr<FakeLearnerEvents> events = std::make_shared<FakeLearnerEvents>();
    std::shared_ptr<FakeWatchField> field = std::make_shared<FakeWatchField>();
    std::shared_ptr<LearnerAuthority> authority = std::make_shared<LearnerAuthority>(true);
    QStringList lines;
    QStringList committed;
    QList<CommitAuthority> tokens;
    QStringList autoAdded;
    std::shared_ptr<CorrectionWatchSession> session;

    WatchDelivery delivery(const QString& text) const
    {
        return WatchDelivery{InsertionReceipt::Method::paste,
                             42,
                             u"org.example.chat"_s,
                             AccessibilityElement(u":1.7"_s, u"/field"_s),
                             u"AXTextArea"_s,
                             std::nullopt,
                             std::nullopt,
                             text,
                             clock->now,
                             std::nullopt,
                             false,
                             false};
    }

    CorrectionWatchSession::Dependencies dependencies()
    {
        CorrectionWatchSession::Dependencies deps;
        deps.clock = clock;
        deps.events = events;
        deps.reader = field;
        deps.authority = authority;
        deps.knownWords = std::make_shared<NoWordsKnown>();
        deps.runOnMain = [this](std::function<void()> work) { clock->runWorker(std::move(work)); };
        deps.commit = [this](const QString& term, const CommitAuthority& token,
                             CorrectionWatchSession::CommitCompletion completion) {
            committed.append(term);
            tokens.append(token);
            LearnedTermStore::CommitOutcome created{LearnedTermStore::CommitOutcome::Kind::created,
                                                    QUuid::createUuid()};
            completion(created);
        };
        deps.onAutoAdded = [this](const QStringList& terms, const QList<QUuid>&) { autoAdded += terms; };
        deps.log = [this](const QString& line) { lines.append(line); };
        return deps;
    }

    // Delivers `text` into a field that shows it, and lets the session arm.
    void armWith(const QString& text)
    {
        field = std::make_shared<FakeWatchField>();
        field->text = text;
        field->selection = {text.size(), 0};
        session = std::make_shared<CorrectionWatchSession>(delivery(text), authority->epoch(), dependencies());
        session->start();
        clock->advance(200);
        ASSERT_EQ(session->currentPhase(), CorrectionWatchSession::Phase::watching) << lines.join(u'\n').toStdString();
    }

    // The user types one key that turns the field into `text`.
    void userEdits(const QString& text)
    {
        events->key(kKey);
        field->text = text;
        clock->advance(CorrectionWatchSession::editPollDelayMs);
    }

    bool logged(const QString& start) const
    {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(start); });
    }
};
}

TEST_F(WatchSessionTest, ConfirmedThenCorrectedCommitsTheTerm)
{
    armWith(u"Please ping Lorvik today."_s);
    EXPECT_TRUE(lines.contains(u"Correction learning: watch armed method=paste chromium=0 read=value chars=25"_s));
    userEdits(u"Please ping Lorvick today."_s);
    clock->advance(CorrectionWatchSession::idleTimeoutMs);

    EXPECT_EQ(committed, QStringList{u"Lorvick"_s});
    EXPECT_EQ(autoAdded, QStringList{u"Lorvick"_s});
    EXPECT_TRUE(logged(u"Correction learning: watch ended reason=idle "_s));
    EXPECT_TRUE(lines.contains(u"Correction learning: watch decided outcome=learned hunks=1 eligible=1 rejected="_s));
    EXPECT_TRUE(logged(u"Correction learning: committed outcome=created elapsedMs="_s));
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_EQ(tokens[0].sessionID, session->id());
    EXPECT_TRUE(session->authorityValid(tokens[0]));
    EXPECT_EQ(session->currentPhase(), CorrectionWatchSession::Phase::ended);
    EXPECT_EQ(session->heldTextUnits(), 0);
    EXPECT_TRUE(field->released);
    EXPECT_FALSE(events->watching());
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(u"Lorvi"_s)) << line.toStdString();
}

TEST_F(WatchSessionTest, AChangeNobodyTypedCancelsAndCommitsNothing)
{
    armWith(u"Please ping Lorvik today."_s);
    // The application rewrote the field; the system saw no key or click.
    field->text = u"Please ping Lorvick today."_s;
    clock->advance(CorrectionWatchSession::pollIntervalMs);

    EXPECT_TRUE(lines.contains(u"Correction learning: watch cancelled reason=unattributed-change"_s));
    EXPECT_TRUE(session->isCancelled());
    EXPECT_GT(authority->epoch(), session->epoch());
    clock->advance(CorrectionWatchSession::hardCapMs);
    EXPECT_TRUE(committed.isEmpty());
    EXPECT_EQ(clock->pendingTimers(), 0);
}

TEST_F(WatchSessionTest, EachCoordinatorReasonDecidesIgnoresOrCancels)
{
    struct Case {
        LearnerCancelReason reason;
        QStringList committed;
        QString line;
    };
    const QStringList learned{u"Lorvick"_s};
    const Case cases[] = {
        {LearnerCancelReason::newDictation, learned, u"Correction learning: watch ended reason=new-dictation"_s},
        {LearnerCancelReason::retry, learned, u"Correction learning: watch ended reason=retry"_s},
        {LearnerCancelReason::sleep, learned, u"Correction learning: watch ended reason=sleep"_s},
        {LearnerCancelReason::appInsertion, learned, u"Correction learning: watch ended reason=app-insertion"_s},
        {LearnerCancelReason::newArming, learned, u"Correction learning: watch ended reason=new-arming"_s},
        {LearnerCancelReason::monitor, {}, {}},
        {LearnerCancelReason::toggleOff, {}, u"Correction learning: watch cancelled reason=toggle-off"_s},
        {LearnerCancelReason::removed, {}, u"Correction learning: watch cancelled reason=removed"_s},
        {LearnerCancelReason::edited, {}, u"Correction learning: watch cancelled reason=edited"_s},
        {LearnerCancelReason::cleared, {}, u"Correction learning: watch cancelled reason=cleared"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.reason).toStdString());
        lines.clear();
        committed.clear();
        armWith(u"Please ping Lorvik today."_s);
        userEdits(u"Please ping Lorvick today."_s);
        session->handle(c.reason);
        clock->advance(1);
        EXPECT_EQ(committed, c.committed);
        if (c.line.isEmpty()) {
            EXPECT_EQ(session->currentPhase(), CorrectionWatchSession::Phase::watching);
            session->cancel(u"test-over"_s);
        } else {
            EXPECT_TRUE(logged(c.line)) << lines.join(u'\n').toStdString();
        }
        clock->advance(CorrectionWatchSession::hardCapMs + 10000);
        EXPECT_EQ(clock->pendingTimers(), 0);
    }
}

TEST_F(WatchSessionTest, TheWatchEndsAtTwoMinutesAndLateTokensAreRefused)
{
    armWith(u"Please ping Lorvik today."_s);
    userEdits(u"Please ping Lorvick today."_s);
    // The user stays busy in the field, so only the cap ends the watch.
    for (int i = 0; i < 12; ++i) {
        clock->advance(10000);
        events->key(kKey);
    }
    EXPECT_TRUE(logged(u"Correction learning: watch ended reason=cap "_s)) << lines.join(u'\n').toStdString();
    EXPECT_EQ(committed, QStringList{u"Lorvick"_s});

    const CommitAuthority late{session->id(), session->epoch(),
                               CorrectionWatchSession::hardCapMs + CorrectionWatchSession::commitGraceMs + 1};
    EXPECT_FALSE(session->authorityValid(late));
    const CommitAuthority stale{session->id(), session->epoch(), tokens.value(0).decidedAtMs};
    authority->bump();
    EXPECT_FALSE(session->claimCommit(stale));
}

TEST_F(WatchSessionTest, AtMostThreeTermsAreCommitted)
{
    armWith(u"Ask Lorvik and Tavenmor and Quistral and Belvanor about the plan for the launch next week."_s);
    userEdits(u"Ask Lorvick and Tavenmoor and Quistrall and Belvanorr about the plan for the launch next week."_s);
    session->handle(LearnerCancelReason::newArming);
    clock->advance(1);
    EXPECT_EQ(committed, (QStringList{u"Lorvick"_s, u"Tavenmoor"_s, u"Quistrall"_s}));
    EXPECT_TRUE(
        lines.contains(u"Correction learning: watch decided outcome=learned hunks=4 eligible=3 rejected=too-many"_s))
        << lines.join(u'\n').toStdString();
}

TEST_F(WatchSessionTest, UnarmedEndsNameWhatTheAttemptsMet)
{
    struct Case {
        QString fieldText;
        WatchIdentity focus;
        QString reason;
        bool readable = true;
    };
    const Case cases[] = {
        {u"Something else entirely"_s, WatchIdentity::same(), u"not-found"_s},
        {u"Ping Lorvik. Ping Lorvik."_s, WatchIdentity::same(), u"ambiguous"_s},
        {u"Ping Lorvik."_s, WatchIdentity::moved(u"window"_s), u"window"_s},
        {u""_s, WatchIdentity::unreadable(), u"unreadable"_s},
        {u"Ping Lorvik."_s, WatchIdentity::same(), u"value-unavailable"_s, false},
    };
    for (const Case& c : cases) {
        lines.clear();
        field = std::make_shared<FakeWatchField>();
        field->text = c.fieldText;
        field->focus = c.focus;
        field->selection.reset();
        field->readable = c.readable;
        session = std::make_shared<CorrectionWatchSession>(delivery(u"Ping Lorvik."_s), 0, dependencies());
        session->start();
        clock->advance(CorrectionWatchSession::confirmAtMs.back());
        EXPECT_EQ(field->reads, c.readable && c.focus == WatchIdentity::same() ? 6 : 0);
        EXPECT_TRUE(logged(u"Correction learning: watch not armed reason="_s + c.reason + u" method=paste"_s))
            << lines.join(u'\n').toStdString();
        EXPECT_EQ(session->currentPhase(), CorrectionWatchSession::Phase::ended);
        EXPECT_FALSE(events->watching());
    }
    // Nothing to watch, nothing observed.
    lines.clear();
    session = std::make_shared<CorrectionWatchSession>(delivery(u"  \n"_s), 0, dependencies());
    session->start();
    EXPECT_TRUE(lines.contains(u"Correction learning: watch not armed reason=empty method=paste chromium=0 "
                               u"bundle=org.example.chat role=AXTextArea elapsedMs=0"_s));
    EXPECT_FALSE(events->watching());
}

TEST_F(WatchSessionTest, ASentMessageDecidesOnTheLastSettledText)
{
    armWith(u"Please ping Lorvik today."_s);
    userEdits(u"Please ping Lorvick today."_s);
    // Return sends; the composer empties itself.
    events->key(returnKey);
    field->text.clear();
    clock->advance(CorrectionWatchSession::pollIntervalMs);
    EXPECT_TRUE(logged(u"Correction learning: watch ended reason=cleared"_s)) << lines.join(u'\n').toStdString();
    EXPECT_EQ(committed, QStringList{u"Lorvick"_s});
}

TEST_F(WatchSessionTest, KeysAreClassifiedForTheTally)
{
    const LearnerModifiers none;
    const LearnerModifiers command{LearnerModifiers::command};
    const LearnerModifiers control{LearnerModifiers::control};
    struct Case {
        quint16 code;
        LearnerModifiers modifiers;
        bool edit;
        bool typing;
    };
    const Case cases[] = {
        {0, none, true, true}, // a letter
        {51, none, true, true}, // delete
        {48, none, true, true}, // tab
        {36, none, true, false}, // return sends
        {76, none, true, false}, // keypad enter sends
        {6, command, true, true}, // undo
        {9, command, true, true}, // paste
        {0, command, false, false}, // select all
        {0, control, false, false}, {123, none, false, false}, // an arrow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CorrectionWatchSession::isEditKey(c.code, c.modifiers), c.edit) << c.code;
        EXPECT_EQ(CorrectionWatchSession::isTypingKey(c.code, c.modifiers), c.typing) << c.code;
    }
}
