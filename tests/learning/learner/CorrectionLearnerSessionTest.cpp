// The key-evidence learner on a learner clock the test moves, with a field
// the test edits as a user would and a store the test answers for.
#include "learning/learner/CorrectionLearnerSession.h"
#include "learning/learner/LearnerTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Kind = LearnerInputEvent::Kind;
using Phase = CorrectionLearnerSession::Phase;

namespace {
// "Lorvik" runs from 12 to 18; its "k" is at 17.
const QString dictated = u"Please ping Lorvik before lunch."_s;

struct LearnerSessionTest : ::testing::Test {
    std::shared_ptr<ManualLearnerClock> clock;
    std::shared_ptr<FakeLearnerEvents> events;
    std::shared_ptr<EditableLearnerField> field;
    std::shared_ptr<LearnerAuthority> authority;
    std::shared_ptr<CorrectionLearnerSession> session;
    QStringList lines;
    QStringList committed;
    QStringList noticed;
    std::optional<QRectF> noticedRect;
    QList<QUuid> reverted;
    bool calledUnderLock = false;

    void SetUp() override { reset(); }

    void reset()
    {
        session.reset();
        clock = std::make_shared<ManualLearnerClock>();
        clock->now = 10000;
        events = std::make_shared<FakeLearnerEvents>();
        field = std::make_shared<EditableLearnerField>();
        field->text = dictated;
        field->selected = {dictated.size(), 0};
        field->onCall = [this] { probe(); };
        authority = std::make_shared<LearnerAuthority>(true);
        lines.clear();
        committed.clear();
        noticed.clear();
        reverted.clear();
        calledUnderLock = false;
    }

    void probe()
    {
        if (session && !session->lockProbe())
            calledUnderLock = true;
    }

    LearnerUser user() { return {*clock, *events, *field}; }

    void start()
    {
        InsertionReceipt receipt{InsertionReceipt::Method::accessibility,
                                 5,
                                 u"org.example.chat"_s,
                                 AccessibilityElement(u":1.2"_s, u"/field"_s),
                                 u"AXTextField"_s,
                                 std::nullopt,
                                 std::nullopt,
                                 {0, 0},
                                 0,
                                 dictated,
                                 clock->now,
                                 events->counters};
        CorrectionLearnerSession::Dependencies deps;
        deps.clock = clock;
        deps.events = events;
        deps.reader = field;
        deps.authority = authority;
        deps.commit = [this](const QString& term, const CommitAuthority& token, auto completion) {
            probe();
            EXPECT_TRUE(session->commitAuthorityValid(token.epoch, token.decidedAtMs));
            EXPECT_TRUE(session->claimCommit(token.epoch, token.decidedAtMs));
            EXPECT_TRUE(session->durableFieldIdentityValid(token.epoch, token.decidedAtMs));
            committed.append(term);
            completion(LearnedTermStore::CommitOutcome{LearnedTermStore::CommitOutcome::Kind::created,
                                                       QUuid::createUuid()});
        };
        deps.revert = [this](const QUuid& id, const CommitAuthority& token, auto completion) {
            probe();
            EXPECT_TRUE(session->authorityValid(token.epoch, token.decidedAtMs));
            reverted.append(id);
            completion(LearnedTermStore::ChangeOutcome::done);
        };
        deps.onCommitted = [this](const QString& term, const QUuid&, std::optional<QRectF> rect) {
            probe();
            noticed.append(term);
            noticedRect = rect;
        };
        deps.log = [this](const QString& line) {
            probe();
            lines.append(line);
        };
        session = std::make_shared<CorrectionLearnerSession>(receipt, authority->epoch(), std::move(deps));
        session->start();
    }

    void arm()
    {
        start();
        clock->advance(0);
        ASSERT_EQ(session->currentPhase(), Phase::armed) << lines.join(u'\n').toStdString();
    }

    // Click before the "k" of "Lorvik" and type the missing "c".
    void correct()
    {
        auto u = user();
        u.click({17, 0});
        clock->advance(200);
        u.type(u"c"_s);
        clock->advance(200);
    }

    std::string log() const { return lines.join(u'\n').toStdString(); }
};
}

TEST_F(LearnerSessionTest, ACorrectionIsLearnedAfterQuietAndTheUndoChordTakesItBack)
{
    arm();
    EXPECT_EQ(lines, QStringList{u"Correction learning: armed method=ax chars=32"_s});
    correct();
    ASSERT_EQ(field->text, u"Please ping Lorvick before lunch."_s);
    EXPECT_EQ(field->textReads, 1) << "only the confirmation has read the text";

    // The last key was at +200 ms from the click's poll: the quiet read
    // comes 800 ms after it, not before.
    clock->advance(599);
    EXPECT_TRUE(committed.isEmpty());
    clock->advance(1);
    EXPECT_EQ(committed, QStringList{u"Lorvick"_s}) << log();
    EXPECT_EQ(noticed, QStringList{u"Lorvick"_s});
    ASSERT_TRUE(noticedRect);
    EXPECT_EQ(noticedRect->left(), 10 + 8 * 32) << "the rectangle of the owned text's last unit";
    EXPECT_TRUE(lines.contains(u"Correction learning: committed outcome=created elapsedMs=1000"_s)) << log();
    EXPECT_EQ(session->currentPhase(), Phase::committed);
    EXPECT_EQ(session->extent(), (TextRange{0, 33}));

    // Control-Z puts the delivered text back: reverted on the counts alone.
    user().chord(6, [this] {
        field->text = dictated;
        field->selected = {17, 0};
    });
    clock->advance(200);
    EXPECT_EQ(reverted.size(), 1);
    EXPECT_TRUE(lines.contains(u"Correction learning: reverted outcome=done"_s)) << log();
    EXPECT_EQ(session->currentPhase(), Phase::ended);
    EXPECT_FALSE(session->isCancelled());
    EXPECT_EQ(clock->pendingTimers(), 0);
    EXPECT_EQ(events->stops, 1);
    EXPECT_FALSE(calledUnderLock) << "no reader, log or store call under the session's lock";
}

TEST_F(LearnerSessionTest, DeletingTheCorrectionByHandRevertsAfterTheQuietRead)
{
    arm();
    correct();
    clock->advance(1000);
    ASSERT_EQ(committed.size(), 1);
    user().backspace();
    clock->advance(1000);
    EXPECT_EQ(reverted.size(), 1) << log();
    EXPECT_EQ(session->currentPhase(), Phase::ended);
    EXPECT_EQ(field->textReads, 3) << "one read per quiet period";
}

TEST_F(LearnerSessionTest, AnUndoChordThatSelectsTheDeliveredWordAgainRevertsWithoutAReadButAMenuUndoDoesNot)
{
    struct Case {
        const char* name;
        bool byChord;
    };
    for (const Case c : {Case{"the undo chord", true}, Case{"Undo chosen with the mouse", false}}) {
        SCOPED_TRACE(c.name);
        reset();
        arm();
        auto u = user();
        u.click({12, 6});
        clock->advance(200);
        u.type(u"Lorvick"_s);
        clock->advance(1000);
        ASSERT_EQ(committed, QStringList{u"Lorvick"_s}) << log();
        const int reads = field->textReads;

        const auto undo = [this] {
            field->text = dictated;
            field->selected = {12, 6};
        };
        if (c.byChord)
            u.chord(6, undo);
        else {
            u.click(field->selected);
            undo();
        }
        clock->advance(300);
        EXPECT_EQ(reverted.size(), c.byChord ? 1 : 0) << log();
        EXPECT_EQ(field->textReads, reads) << "decided on the counts alone";
        EXPECT_EQ(session->currentPhase(), Phase::ended);
        EXPECT_EQ(session->isCancelled(), !c.byChord);
    }
}

TEST_F(LearnerSessionTest, OurOwnKeystrokesChangeNothing)
{
    arm();
    // The application's paste chord: posted by us, not counted by the
    // system as the user's.
    events->raise({Kind::keyDown, 9, false, true, clock->uptimeMs(), {LearnerModifiers::command}});
    events->raise({Kind::keyUp, 9, false, true, clock->uptimeMs(), {LearnerModifiers::command}});
    correct();
    clock->advance(1000);
    EXPECT_EQ(committed, QStringList{u"Lorvick"_s}) << log();
}

TEST_F(LearnerSessionTest, EveryDoubtEndsTheSessionWithItsReason)
{
    using Self = LearnerSessionTest;
    struct Case {
        const char* name;
        std::function<void(Self&)> act;
        QString line;
        quint64 then = 2000;
    };
    const QString cancelled = u"Correction learning: cancelled reason="_s;
    const Case cases[] = {
        {"Return sends the message", [](Self& t) { t.user().key(36); }, cancelled + u"submit"_s},
        {"a click on a send button empties the field",
         [](Self& t) {
             t.user().click({0, 0});
             t.field->text.clear();
         },
         cancelled + u"ambiguous-edit"_s},
        {"the focus moved to another field",
         [](Self& t) { t.field->check = LearnerFieldCheck::changed(u"focus"_s); }, cancelled + u"focus"_s},
        {"the field's element was destroyed",
         [](Self& t) { t.field->check = LearnerFieldCheck::changed(u"destroyed"_s); }, cancelled + u"destroyed"_s},
        {"the field cannot be read", [](Self& t) { t.field->readable = false; }, cancelled + u"read-error"_s},
        {"a drag", [](Self& t) {
             ++t.events->counters.mouseDragged;
             t.user().raise(Kind::mouseDragged);
         },
         cancelled + u"drag"_s},
        {"a change nobody typed", [](Self& t) { t.field->text.insert(5, u'x'); },
         cancelled + u"unattributed-edit"_s},
        {"typing on after the dictation", [](Self& t) { t.user().type(u"ok"_s); }, cancelled + u"continuation"_s},
        {"a paste into the text",
         [](Self& t) {
             t.user().click({11, 0});
             t.clock->advance(200);
             t.user().chord(9, [&t] { t.field->replaceSelection(u" there"_s); });
         },
         cancelled + u"ambiguous-edit"_s},
        {"the machine slept", [](Self& t) { t.clock->asleep = 5000; }, cancelled + u"sleep"_s},
        {"a key the session never saw",
         [](Self& t) {
             ++t.events->counters.keyDown;
             t.field->replaceSelection(u"!"_s);
         },
         cancelled + u"unclassified-input"_s},
        {"a missing key made up for by one from elsewhere",
         [](Self& t) {
             ++t.events->counters.keyDown;
             t.clock->advance(300);
             t.user().raise(Kind::keyDown, 0);
         },
         cancelled + u"unclassified-input"_s},
        {"an auto-repeat of no held key",
         [](Self& t) { t.events->raise({Kind::keyDown, 0, true, false, t.clock->uptimeMs(), {}}); },
         cancelled + u"unclassified-input"_s},
        {"the screen locked", [](Self& t) { t.events->context(LearnerContextEvent::screenLocked); },
         cancelled + u"screen-locked"_s},
        {"another application came forward", [](Self& t) { t.events->context(LearnerContextEvent::activation); },
         cancelled + u"activation"_s},
        {"a new dictation", [](Self& t) { t.session->cancel(u"new-dictation"_s); }, cancelled + u"new-dictation"_s},
        {"our own insertion", [](Self& t) { t.session->cancel(u"app-insertion"_s); },
         cancelled + u"app-insertion"_s},
        {"learning switched off", [](Self& t) { t.session->cancel(u"toggle-off"_s); }, cancelled + u"toggle-off"_s},
        {"the window ends", [](Self&) {}, cancelled + u"expired"_s, CorrectionLearnerSession::windowMs + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        arm();
        c.act(*this);
        clock->advance(c.then);
        EXPECT_TRUE(lines.filter(c.line).size() == 1) << log();
        EXPECT_EQ(lines.filter(u"cancelled"_s).size(), 1) << "one ending, logged once";
        EXPECT_EQ(session->currentPhase(), Phase::ended);
        EXPECT_TRUE(committed.isEmpty());
        EXPECT_EQ(clock->pendingTimers(), 0);
        const bool cancels = !c.line.endsWith(u"expired"_s);
        EXPECT_EQ(session->isCancelled(), cancels);
        EXPECT_EQ(authority->epoch(), cancels ? 1u : 0u) << "a cancel makes the session's tokens stale";
        EXPECT_FALSE(calledUnderLock);
    }
}

TEST_F(LearnerSessionTest, RewritingTheWholeFieldIsJudgedAndNotLearned)
{
    arm();
    auto u = user();
    u.click({0, dictated.size()});
    clock->advance(200);
    u.type(u"Lunch moved to Thursday."_s);
    clock->advance(1500);
    EXPECT_TRUE(committed.isEmpty());
    EXPECT_EQ(lines.filter(u"Correction learning: rejected reason="_s).size(), 1) << log();
    EXPECT_EQ(session->currentPhase(), Phase::armed) << "a rejection keeps watching";
    // The same text quiet again is not judged again.
    u.click({3, 0});
    clock->advance(1500);
    EXPECT_EQ(lines.filter(u"Correction learning: rejected reason="_s).size(), 1) << log();
}

TEST_F(LearnerSessionTest, ConfirmationNamesWhatItMet)
{
    using Self = LearnerSessionTest;
    struct Case {
        const char* name;
        std::function<void(Self&)> before;
        QString line;
    };
    const QString notArmed = u"Correction learning: not armed reason="_s;
    const Case cases[] = {
        {"nothing to watch with", [](Self& t) { t.events->canWatch = false; }, notArmed + u"monitor-unavailable"_s},
        {"a key before the first read",
         [](Self& t) {
             t.start();
             ++t.events->counters.keyDown;
         },
         notArmed + u"input-before-confirm"_s},
        {"another window has the focus",
         [](Self& t) { t.field->check = LearnerFieldCheck::changed(u"window"_s); }, notArmed + u"window"_s},
        {"the text never arrived", [](Self& t) { t.field->text = u"Please"_s; }, notArmed + u"unconfirmed"_s},
        {"the field's text cannot be read", [](Self& t) { t.field->textReadable = false; },
         notArmed + u"range-unsupported"_s},
        {"another text of the same length",
         [](Self& t) { t.field->text = u"Please ping Lorvix before lunch."_s; }, notArmed + u"mismatch"_s},
        {"a new dictation while confirming",
         [](Self& t) {
             t.start();
             t.session->cancel(u"new-dictation"_s);
         },
         notArmed + u"new-dictation"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.before(*this);
        if (!session)
            start();
        clock->advance(3000);
        EXPECT_EQ(lines.size(), 1) << log();
        EXPECT_TRUE(lines.value(0).startsWith(c.line + u" elapsedMs="_s)) << log();
        EXPECT_EQ(session->currentPhase(), Phase::ended);
        EXPECT_EQ(clock->pendingTimers(), 0);
    }
}

TEST_F(LearnerSessionTest, ReadsThatFailBeforeTheLastConfirmationAreRetried)
{
    field->readable = false;
    start();
    clock->advance(1500);
    EXPECT_TRUE(lines.isEmpty());
    field->readable = true;
    clock->advance(500);
    EXPECT_EQ(session->currentPhase(), Phase::armed) << log();
}

TEST_F(LearnerSessionTest, TheWindowCountsTheDecisionTime)
{
    struct Case {
        quint64 typedAt;
        bool learned;
    };
    for (const Case c : {Case{44200, true}, Case{44201, false}}) {
        SCOPED_TRACE(c.typedAt);
        reset();
        arm();
        const quint64 start = clock->now;
        clock->advance(c.typedAt - 200);
        user().click({17, 0});
        clock->advance(200);
        user().type(u"c"_s);
        clock->advance(2000);
        EXPECT_EQ(committed.size(), c.learned ? 1 : 0) << log();
        if (c.learned) {
            EXPECT_TRUE(lines.contains(u"Correction learning: committed outcome=created elapsedMs=45000"_s)) << log();
        }
        EXPECT_EQ(clock->now - start, c.typedAt + 2000);
    }
}

TEST_F(LearnerSessionTest, KeysAreClassifiedForTheEvidence)
{
    using K = CorrectionLearnerSession::InputKind;
    const quint8 none = 0;
    const quint8 option = LearnerModifiers::option;
    const quint8 command = LearnerModifiers::command;
    const quint8 function = LearnerModifiers::function;
    struct Case {
        quint16 code;
        quint8 modifiers;
        K kind;
    };
    const Case cases[] = {
        {0, none, K::character},     {0, option, K::character},   {0, command, K::chord},
        {0, function, K::chord},     {49, none, K::character},    {82, none, K::character},
        {51, none, K::deletion},     {51, option, K::deletion},   {117, none, K::deletion},
        {123, none, K::navigation},  {115, command, K::navigation}, {48, none, K::other},
        {48, option, K::chord},      {53, none, K::other},        {71, none, K::other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " with " << int(c.modifiers));
        EXPECT_EQ(CorrectionLearnerSession::inputKind(c.code, {c.modifiers}), c.kind);
    }
}
