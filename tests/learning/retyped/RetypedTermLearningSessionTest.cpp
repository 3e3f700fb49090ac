// The retyped-term session on a learner clock the test moves, with a field
// and a keyboard source the test drives.
#include "learning/retyped/RetypedTermLearningSession.h"
#include "learning/retyped/RetypedTestSupport.h"
#include "learning/watch/WatchTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Kind = RetypedTermInput::Kind;

namespace {
const QString dictated = u"Please ping Lorvik before lunch."_s;

struct RetypedSessionTest : ::testing::Test {
    std::shared_ptr<ManualLearnerClock> clock = std::make_shared<ManualLearnerClock>();
    std::shared_ptr<ScriptedField> field = std::make_shared<ScriptedField>();
    std::shared_ptr<ScriptedKeys> keys = std::make_shared<ScriptedKeys>();
    std::shared_ptr<LearnerAuthority> authority = std::make_shared<LearnerAuthority>(true);
    QStringList lines;
    QStringList committed;
    QStringList noticed;
    QList<QUuid> reverted;
    LearnedTermStore::CommitOutcome::Kind answer = LearnedTermStore::CommitOutcome::Kind::created;
    bool caretMoved = false;
    std::shared_ptr<RetypedTermLearningSession> session;

    void SetUp() override
    {
        field->length = int(dictated.size());
        field->caret = {caretMoved ? 3 : dictated.size(), 0};
        InsertionReceipt receipt{InsertionReceipt::Method::accessibility,
                                 5,
                                 u"org.example.editor"_s,
                                 AccessibilityElement(u":1.2"_s, u"/text"_s),
                                 u"AXTextArea"_s,
                                 std::nullopt,
                                 std::nullopt,
                                 {0, 0},
                                 0,
                                 dictated,
                                 0,
                                 {}};
        RetypedTermLearningSession::Dependencies deps;
        deps.clock = clock;
        deps.source = keys;
        deps.reader = field;
        deps.authority = authority;
        deps.commit = [this](const QString& term, const CommitAuthority& token, auto completion) {
            committed.append(term);
            EXPECT_TRUE(session->claimCommit(token));
            EXPECT_TRUE(session->fieldAuthorityValid(token));
            completion(LearnedTermStore::CommitOutcome{answer, QUuid::createUuid()});
        };
        deps.revert = [this](const QUuid& id, const CommitAuthority& token, auto completion) {
            EXPECT_TRUE(session->undoAuthorityValid(token));
            reverted.append(id);
            completion(LearnedTermStore::ChangeOutcome::done);
        };
        deps.onCommitted = [this](const QString& term, const QUuid&, std::optional<QRectF>) { noticed.append(term); };
        deps.log = [this](const QString& line) { lines.append(line); };
        session = std::make_shared<RetypedTermLearningSession>(receipt, authority->epoch(), deps);
        session->start();
        clock->advance(1);
    }

    void hear(RetypedTermInput input)
    {
        keys->input(input);
        clock->drain();
    }
    // The user selects "Lorvik" and types "Lorvick" over it, key by key.
    void retype()
    {
        hear(RetypedTermInput::of(Kind::selectionPending));
        field->caret = {12, 6};
        hear(RetypedTermInput::of(Kind::selectionMoved));
        clock->advance(RetypedTermLearningSession::selectionSampleDelayMs);
        int at = 12;
        for (const QChar c : u"Lorvick"_s) {
            field->length = int(dictated.size()) - 6 + (at - 12) + 1;
            field->caret = {++at, 0};
            hear(RetypedTermInput::typed(QString(c)));
            clock->advance(100);
        }
    }
};
}

TEST_F(RetypedSessionTest, AQuietRetypeIsCommittedOnceAndUndoRevertsIt)
{
    retype();
    EXPECT_TRUE(committed.isEmpty()) << "the commit waits for 800 ms of quiet";
    clock->advance(RetypedTermLearningSession::debounceMs);
    EXPECT_EQ(committed, QStringList{u"Lorvick"_s});
    EXPECT_EQ(noticed, QStringList{u"Lorvick"_s});
    EXPECT_TRUE(lines.contains(u"Correction learning: explicit-term outcome=created"_s));

    hear(RetypedTermInput::of(Kind::undo));
    EXPECT_EQ(reverted.size(), 1);
    EXPECT_TRUE(lines.contains(u"Correction learning: explicit-term ended reason=undo"_s));
    EXPECT_EQ(keys->stops, 1);
    EXPECT_GT(authority->epoch(), session->epoch());
}

TEST_F(RetypedSessionTest, EveryDoubtEndsTheSessionWithItsReason)
{
    struct Case {
        std::function<void(RetypedSessionTest&)> act;
        QString reason;
    };
    const Case cases[] = {
        {[](RetypedSessionTest& t) { t.hear(RetypedTermInput::of(Kind::undo)); }, u"undo-before-commit"_s},
        {[](RetypedSessionTest& t) { t.hear(RetypedTermInput::of(Kind::unsupported)); }, u"unsupported-input"_s},
        {[](RetypedSessionTest& t) { t.hear(RetypedTermInput::typed(u"x"_s)); }, u"unsupported-edit"_s},
        {[](RetypedSessionTest& t) {
             t.retype();
             t.clock->advance(RetypedTermLearningSession::debounceMs);
             t.hear(RetypedTermInput::typed(u"s"_s));
         },
         u"after-commit"_s},
        {[](RetypedSessionTest& t) {
             t.answer = LearnedTermStore::CommitOutcome::Kind::duplicate;
             t.retype();
             t.clock->advance(RetypedTermLearningSession::debounceMs);
         },
         u"not-created"_s},
        {[](RetypedSessionTest& t) {
             t.field->same = false;
             t.clock->advance(RetypedTermLearningSession::pollIntervalMs);
         },
         u"field-unavailable"_s},
        {[](RetypedSessionTest& t) {
             t.field->length += 3;
             t.clock->advance(RetypedTermLearningSession::pollIntervalMs);
         },
         u"untracked-edit"_s},
        {[](RetypedSessionTest& t) { t.keys->context(LearnerContextEvent::activation); }, u"activation"_s},
        {[](RetypedSessionTest& t) { t.clock->advance(RetypedTermLearningSession::windowMs); }, u"expired"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        clock = std::make_shared<ManualLearnerClock>();
        field = std::make_shared<ScriptedField>();
        lines.clear();
        answer = LearnedTermStore::CommitOutcome::Kind::created;
        SetUp();
        c.act(*this);
        EXPECT_TRUE(lines.contains(u"Correction learning: explicit-term ended reason="_s + c.reason))
            << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines.filter(u"explicit-term ended"_s).size(), 1);
    }
}

TEST_F(RetypedSessionTest, AFieldNotAsDeliveredIsNeverWatched)
{
    clock = std::make_shared<ManualLearnerClock>();
    field = std::make_shared<ScriptedField>();
    lines.clear();
    caretMoved = true;
    SetUp();
    EXPECT_EQ(lines, QStringList{u"Correction learning: explicit-term ended reason=unconfirmed"_s});
    keys->input(RetypedTermInput::typed(u"x"_s));
    clock->advance(RetypedTermLearningSession::windowMs);
    EXPECT_EQ(lines.size(), 1);
}
