#include "llm/VynRewriteCheck.h"
#include "core/time/VirtualClock.h"
#include "llm/VynClient.h"
#include "llm/VynEditRouter.h"

#include "FakeProvider.h"
#include "LLMTestSupport.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>

using namespace std::chrono_literals;
using VynRewriteCheck::Decision;

namespace {

QMap<QString, double> probabilities(std::optional<double> same, std::initializer_list<double> violations)
{
    QMap<QString, double> all;
    if (same)
        all.insert(VynRewriteCheck::sameMeaningID, *same);
    int index = 0;
    for (double v : violations)
        all.insert(VynRewriteCheck::violationIDs()[index++], v);
    return all;
}

QByteArray reply(const QMap<QString, double>& answers)
{
    QJsonObject object;
    for (auto it = answers.begin(); it != answers.end(); ++it)
        object.insert(
            it.key(),
            QJsonObject{{QStringLiteral("type"), QStringLiteral("noul")}, {QStringLiteral("noul"), it.value()}});
    return QJsonDocument(
               QJsonObject{{QStringLiteral("model"), QStringLiteral("vyn-1")}, {QStringLiteral("answers"), object}})
        .toJson();
}

}

TEST(VynDecideTest, ThresholdsIncludeTheirBounds)
{
    struct Case {
        const char* name;
        QMap<QString, double> p;
        Decision expected;
    };
    const Case cases[] = {
        {"same 0.30 rejects", probabilities(0.30, {0, 0, 0, 0, 0, 0}), Decision::reject},
        {"same 0.31, violations 0.35", probabilities(0.31, {.35, .35, .35, .35, .35, .35}), Decision::uncertain},
        {"same 0.82, violations 0.35 accept", probabilities(0.82, {.35, .35, .35, .35, .35, .35}), Decision::accept},
        {"one violation 0.36", probabilities(0.82, {.35, .35, .36, .35, .35, .35}), Decision::uncertain},
        {"violation 0.70 rejects", probabilities(0.99, {0, 0, 0, 0, 0, .70}), Decision::reject},
        {"five of six answered", probabilities(0.95, {.01, .01, .01, .01, .01}), Decision::uncertain},
        {"no same_meaning", probabilities(std::nullopt, {.1, .1, .1, .1, .1, .1}), Decision::uncertain},
        {"no same_meaning, violation", probabilities(std::nullopt, {.8}), Decision::reject},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VynRewriteCheck::decide(c.p), c.expected) << c.name;
    VynRewriteCheck::Thresholds strict;
    strict.acceptSameMeaning = 0.99;
    EXPECT_EQ(VynRewriteCheck::decide(probabilities(0.95, {0, 0, 0, 0, 0, 0}), strict), Decision::uncertain);
}

TEST(VynDecideTest, VerdictSummaries)
{
    VynRewriteCheck::Verdict verdict;
    EXPECT_FALSE(verdict.strongestViolation());
    verdict.probabilities = probabilities(0.5, {0.4, 0.6, 0.6});
    EXPECT_EQ(verdict.sameMeaning(), 0.5);
    EXPECT_EQ(verdict.strongestViolation(), std::make_pair(QStringLiteral("changed_intent"), 0.6));
    EXPECT_EQ(VynRewriteCheck::format(0.5), QStringLiteral("0.50"));
    EXPECT_EQ(VynRewriteCheck::format(0.125), QStringLiteral("0.12"));
}

TEST(VynDecideTest, QuestionsAreTheSevenAndTheOne)
{
    const auto& questions = VynRewriteCheck::questions();
    EXPECT_EQ(questions.size(), 7);
    for (const auto& id : QStringList{VynRewriteCheck::sameMeaningID} + VynRewriteCheck::violationIDs()) {
        ASSERT_TRUE(questions.contains(id)) << id.toStdString();
        const auto criteria = questions[id].criteria->toObject();
        EXPECT_TRUE(criteria.value(QStringLiteral("true")).isString()
                    && criteria.value(QStringLiteral("false")).isString());
        EXPECT_TRUE(questions[id]
                        .instructions.toObject()
                        .value(QStringLiteral("context"))
                        .toString()
                        .startsWith(QStringLiteral("`original` is what a person dictated")));
    }
    const auto router = VynEditRouter::questions().value(VynEditRouter::questionID);
    EXPECT_TRUE(router.criteria->toObject()
                    .value(QStringLiteral("true"))
                    .toString()
                    .contains(QStringLiteral("(\"first\u2026 second\u2026\")")));
}

TEST(VynDecideTest, VocabularyKeepsEntriesFoundInEitherText)
{
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many.append(QStringLiteral("Term%1").arg(i, 3, 10, QLatin1Char('0')));
    const QString rewrite = many.join(QLatin1Char(' ')).toLower();
    const QStringList kept = VynRewriteCheck::relevantVocabulary(many, QString(), rewrite);
    EXPECT_EQ(kept.size(), 300);
    const auto state = VynRewriteCheck::state(QStringLiteral("o"), rewrite, kept);
    EXPECT_EQ(state.value(QStringLiteral("vocabulary")).toArray().size(), 200);
    EXPECT_EQ(state.value(QStringLiteral("vocabulary")).toArray().first().toString(), QStringLiteral("Term000"));
    EXPECT_EQ(VynRewriteCheck::relevantVocabulary(
                  {QStringLiteral("   "), QStringLiteral(" Lisbon "), QStringLiteral("Porto")},
                  QStringLiteral("flying to lisbon"), QStringLiteral("Flying to Lisbon.")),
              QStringList{QStringLiteral(" Lisbon ")});
}

namespace {

class VynDecidersTest : public LLMTest {
protected:
    VirtualClock clock;
    FakeProvider service;
    QMutex lock;
    QStringList lines;

    std::shared_ptr<VynClient> client()
    {
        return std::make_shared<VynClient>(
            QStringLiteral("vyn-key-0123456789"), service.baseURL(), VynClient::modelAlias, nullptr,
            [this](const QString& line) {
                QMutexLocker locker(&lock);
                lines.append(line);
            },
            &clock);
    }
    template <typename T>
    std::shared_ptr<TaskProbe<T>> run(QCoro::Task<T> task)
    {
        auto call = probe(std::move(task));
        EXPECT_TRUE(pumpUntil([&] { return call->done; }, 10s));
        return call;
    }
    // What a never-throwing call gave; it must have ended with a value.
    template <typename T>
    static std::optional<T> outcome(const std::shared_ptr<TaskProbe<std::optional<T>>>& call)
    {
        EXPECT_TRUE(call->value.has_value());
        return call->value ? *call->value : std::nullopt;
    }
    void TearDown() override
    {
        EXPECT_EQ(service.violations(), QStringList());
        LLMTest::TearDown();
    }
};

}

TEST_F(VynDecidersTest, CheckAsksTheSevenQuestionsAndLogsTheVerdict)
{
    auto answers = probabilities(std::nullopt, {0.05, 0.9, 0.9});
    service.reply(FakeProvider::Response::json(200, reply(answers)));
    auto vyn = client();
    auto call = run(VynRewriteCheck::check(QStringLiteral("um send it to Lisbon on friday"),
                                           QStringLiteral("Send it to Lisbon on Friday."),
                                           {QStringLiteral("Lisbon"), QStringLiteral("Porto")}, vyn));
    ASSERT_TRUE(call->value);
    EXPECT_EQ(call->value->decision, Decision::reject);
    EXPECT_EQ(call->value->unanswered.size(), 4);
    ASSERT_EQ(service.requests().size(), 1);
    const QJsonObject body = service.requests()[0].json();
    EXPECT_EQ(body.value(QStringLiteral("questions")).toObject().size(), 7);
    EXPECT_EQ(body.value(QStringLiteral("state")).toObject().value(QStringLiteral("vocabulary")).toArray(),
              QJsonArray{QStringLiteral("Lisbon")});
    EXPECT_EQ(lines.last(),
              QStringLiteral("Vyn rewrite-check: reject (same_meaning missing, strongest violation "
                             "changed_intent 0.90, 4 unanswered)"));
}

TEST_F(VynDecidersTest, NoUsableAnswersAndNonEnglishText)
{
    service.reply(FakeProvider::Response::json(200, R"({"answers":{"unasked":{"noul":0.5}}})"));
    auto vyn = client();
    auto none = run(VynRewriteCheck::check(QStringLiteral("fine"), QStringLiteral("Fine."), {}, vyn));
    EXPECT_TRUE(none->failedWith<VynError>());
    try {
        std::rethrow_exception(none->error);
    } catch (const VynError& error) {
        EXPECT_EQ(error, VynError::badResponse(QStringLiteral("no usable answers")));
    }
    auto french
        = run(VynRewriteCheck::check(QStringLiteral("Merci pour le rapport"), QStringLiteral("Thanks."), {}, vyn));
    EXPECT_TRUE(french->failedWith<VynError>());
    auto assessed
        = run(VynRewriteCheck::assess(QStringLiteral("ok"), QStringLiteral("Je suis l\u00e0 et je pars"), {}, vyn));
    EXPECT_EQ(outcome(assessed), std::nullopt);
    auto routed = run(vyn->needsEditProbability(QStringLiteral("\u4f60\u597d")));
    EXPECT_EQ(outcome(routed), std::nullopt);
    auto noClient = run(VynEditRouter::needsEdit(QStringLiteral("fine"), nullptr));
    EXPECT_EQ(outcome(noClient), std::nullopt);
    EXPECT_EQ(service.requests().size(), 1) << "only the first check was sent";
}

TEST_F(VynDecidersTest, EditRouterReturnsTheProbabilityOrNothing)
{
    service.reply(FakeProvider::Response::json(200, R"({"answers":{"needs_edit":{"type":"noul","noul":0.08}}})"));
    service.reply(FakeProvider::Response::json(500, "{}"));
    auto vyn = client();
    auto clean = run(vyn->needsEditProbability(QStringLiteral("The build passed on every machine.")));
    EXPECT_EQ(outcome(clean), 0.08);
    EXPECT_EQ(service.requests()[0].json().value(QStringLiteral("state")).toObject(),
              (QJsonObject{{QStringLiteral("transcript"), QStringLiteral("The build passed on every machine.")}}));
    auto failed = run(vyn->needsEditProbability(QStringLiteral("The build passed on every machine.")));
    EXPECT_EQ(outcome(failed), std::nullopt);
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("(http-500)")));
}
