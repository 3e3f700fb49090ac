#include "layout/SentenceForms.h"
#include "layout/LayoutIntent.h"

#include "LayoutTestSupport.h"

using namespace LayoutIntent;

namespace {
class SentenceFormsTest : public LayoutTest { };

struct Case {
    QString text;
    bool expected;
};

void expectAll(const std::vector<Case>& cases, const std::function<bool(const QString&)>& predicate, const char* name)
{
    for (const auto& c : cases)
        EXPECT_EQ(predicate(c.text), c.expected) << name << ": " << c.text.toStdString();
}

TEST_F(SentenceFormsTest, CompletedReports)
{
    expectAll({{u"We have fixed three bugs."_s, true},
               {u"I have already fixed two bugs."_s, true},
               {u"J'ai corrigé trois bugs."_s, true},
               {u"Nous avons terminé deux tâches."_s, true},
               {u"I have successfully completed two tasks."_s, true},
               {u"We finally and quickly fixed two bugs."_s, true},
               {u"我已经修好了。"_s, true},
               {u"We have two things."_s, false},
               {u"We have to fix two bugs."_s, false},
               {u"We've got two things."_s, false},
               {u"We also want two changes."_s, false},
               {u"J'ai deux affaires."_s, false},
               {u"I checked it."_s, false},
               {u""_s, false}},
              opensCompletedReport, "opensCompletedReport");
    EXPECT_TRUE(opensAdverbedPastReport(u"We finally and quickly fixed two bugs."_s));
    EXPECT_FALSE(opensAdverbedPastReport(u"I checked it."_s));
}

TEST_F(SentenceFormsTest, ReportFormAndResultRequests)
{
    expectAll({{u"We got two things done."_s, true},
               {u"Please note two tasks are done."_s, true},
               {u"Can you confirm two tasks were done."_s, true},
               {u"Please note the team has two tasks done."_s, true},
               {u"I need you to know we have two tasks done."_s, true},
               {u"Can you confirm we have two tasks done?"_s, true},
               {u"I checked it."_s, true},
               {u"Review is done."_s, true},
               {u"Test failed."_s, true},
               {u"我也已经完成两件事。"_s, true},
               {u"预算已经批准了。"_s, true},
               {u"请注意我们有两件事做完了。"_s, true},
               {u"完成了"_s, true},
               {u"I need two things done."_s, false},
               {u"I'd like two things done."_s, false},
               {u"Can you get two things fixed."_s, false},
               {u"Please get two things done."_s, false},
               {u"I need to get two tasks done."_s, false},
               {u"Je veux deux choses corrigées."_s, false},
               {u"J'ai besoin de deux choses réglées."_s, false},
               {u"I wanted to say that"_s, false},
               {u"Test results are in."_s, false},
               {u"Plan looks good."_s, false},
               {u"我已经有两件事。"_s, false},
               {u"我刚刚还有两件事。"_s, false},
               {u""_s, false}},
              hasReportForm, "hasReportForm");
}

TEST_F(SentenceFormsTest, SubjectFrames)
{
    expectAll({{u"I need two things."_s, true},
               {u"We also want two changes."_s, true},
               {u"I have three questions."_s, true},
               {u"We have to fix two bugs."_s, true},
               {u"Je veux deux choses corrigées."_s, true},
               {u"Can I ask two things?"_s, true},
               {u""_s, true},
               {u"I checked it."_s, false},
               {u"On n'a pas le temps pour ça, je pense."_s, false},
               {u"我有问题。"_s, false},
               {u"I went home."_s, false}},
              subjectFramesSupported, "subjectFramesSupported");
}

TEST_F(SentenceFormsTest, TokensAndNamedSubjects)
{
    EXPECT_EQ(narrativeTokens(u"j'ai"_s), (QStringList{u"j'"_s, u"ai"_s}));
    EXPECT_EQ(narrativeTokens(u"we've"_s), (QStringList{u"we"_s, u"'ve"_s}));
    EXPECT_EQ(narrativeTokens(u"don't"_s), (QStringList{u"don't"_s}));
    EXPECT_EQ(narrativeTokens(u"qu'il it's"_s), (QStringList{u"qu'"_s, u"il"_s, u"it"_s, u"'s"_s}));
    EXPECT_EQ(casedWords(u"Um, Check the `Logs` now"_s), (QStringList{u"Check"_s, u"the"_s, u"now"_s}));
    expectAll({{u"Test failed."_s, true},
               {u"Review is done."_s, true},
               {u"Order arrives Monday."_s, true},
               {u"Build Server crashed."_s, true},
               {u"Check the logs."_s, false},
               {u"Test."_s, false}},
              opensWithNamedSubject, "opensWithNamedSubject");
}

TEST_F(SentenceFormsTest, NounLedStatusLines)
{
    const auto statement = [](const QString& s) { return isNounBeforePastForm(classified(s), casedWords(s)); };
    expectAll(
        {// a past form before an object or the end
         {u"Build broke the tests."_s, true},
         {u"Deploy took an hour."_s, true},
         {u"Push got rejected."_s, true},
         {u"Merge caused a conflict."_s, true},
         {u"Review found two bugs."_s, true},
         {u"Test failed."_s, true},
         {u"Send completed to HR today."_s, true},
         {u"Merge approved, then deploy."_s, true},
         {u"Build stopped working."_s, true},
         // particles
         {u"Run timed out."_s, true},
         {u"Build timed out on staging."_s, true},
         {u"Deploy rolled back the release."_s, true},
         {u"Build timing out."_s, true},
         // status words
         {u"Build failing."_s, true},
         {u"Deploy pending."_s, true},
         {u"Test passing on staging."_s, true},
         {u"Build green."_s, true},
         {u"Review complete."_s, true},
         {u"Test flaky."_s, true},
         {u"Order arrives Monday."_s, true},
         {u"Deploy hangs at the migration step."_s, true},
         {u"Build keeps failing."_s, true},
         {u"Build starts failing."_s, true},
         {u"Test just passed."_s, true},
         {u"Build still fails."_s, true},
         // two-noun subjects
         {u"Build server crashed."_s, true},
         {u"Deploy script hung."_s, true},
         {u"Test suite froze."_s, true},
         // French
         {u"Build plante encore."_s, true},
         {u"Deploy marche pas."_s, true},
         {u"Test plante."_s, true},
         {u"Build a planté."_s, true},
         // prepositional subjects
         {u"Plan for the day failed."_s, true},
         {u"Build of the day broke the tests."_s, true},
         {u"Build of the day is red."_s, true},
         {u"Run on staging fails."_s, true},
         {u"Run on staging didn't finish."_s, true},
         {u"Run on staging just failed."_s, true},
         {u"Run of the day on staging failed."_s, true},
         {u"Test in the suite failed."_s, true},
         {u"Update of the docs went out."_s, true},
         {u"Call with the client was great."_s, true},
         // instructions
         {u"Check the logs."_s, false},
         {u"Push the branch."_s, false},
         {u"Start working on the report."_s, false},
         {u"Stop deploying on Fridays."_s, false},
         {u"Try restarting."_s, false},
         {u"Restart timed out jobs."_s, false},
         {u"Review attached by Friday."_s, false},
         {u"Print attached for the meeting."_s, false},
         {u"Check attached and reply."_s, false},
         {u"Sign enclosed by Monday."_s, false},
         {u"Ship green builds."_s, false},
         {u"Review pending items."_s, false},
         {u"Review PRs merged yesterday."_s, false},
         {u"Look at the failed builds."_s, false},
         {u"Deploy to staging."_s, false},
         {u"Plan for the day ahead."_s, false},
         {u"Try to get the tests passed."_s, false},
         {u"Make sure it builds."_s, false},
         {u"Hit the button."_s, false},
         {u"Build hit the limit."_s, true},
         {u"Build hit."_s, false}},
        statement, "isNounBeforePastForm");
}

TEST_F(SentenceFormsTest, Imperatives)
{
    expectAll({{u"Check the logs."_s, true},
               {u"Please check the logs."_s, true},
               {u"Don't send it yet."_s, true},
               {u"Do not send it yet."_s, true},
               {u"Never delete the log."_s, true},
               {u"Let's ship it."_s, true},
               {u"Make sure it builds."_s, true},
               {u"Il faut vérifier les logs."_s, true},
               {u"Vérifie la facture."_s, true},
               {u"N'oublie pas la facture."_s, true},
               {u"改 slides。"_s, true},
               {u"Stop deploying on Fridays."_s, true},
               {u"Review attached by Friday."_s, true},
               {u"Like, check the logs."_s, true},
               {u"Look, it's fine."_s, false},
               {u"Update: the build passed."_s, false},
               {u"Test results are in."_s, false},
               {u"Build didn't finish."_s, false},
               {u"I checked it."_s, false},
               {u"The logs are fine."_s, false},
               {u"Can you check it?"_s, false},
               {u"Build broke the tests."_s, false},
               {u"Run on staging failed."_s, false},
               {u"Il faut pas redémarrer le serveur."_s, false},
               {u"请检查日志。"_s, false},
               {u"(Check the logs.)"_s, false},
               {u"..."_s, false},
               {u""_s, false}},
              isImperative, "isImperative");
    expectAll({{u"Can you send the receipt?"_s, true},
               {u"Make sure it builds."_s, true},
               {u"Peux-tu vérifier la facture?"_s, true},
               {u"请检查日志。"_s, true},
               {u"It still shows the old price."_s, false},
               {u"..."_s, false}},
              isRequestSentence, "isRequestSentence");
    EXPECT_FALSE(itemRequest(u"Check logs."_s, false));
    EXPECT_TRUE(itemRequest(u"Check those logs."_s, false));
    EXPECT_TRUE(itemRequest(u"Can you check it?"_s, false));
    EXPECT_TRUE(itemRequest(u"Vérifie la facture."_s, true));
    EXPECT_FALSE(itemRequest(u"Check the logs."_s, true));
}

TEST_F(SentenceFormsTest, FrameExclusions)
{
    const std::vector<std::pair<QString, std::optional<Exclusion>>> cases{
        {u"we tried caching."_s, Exclusion::narrative},
        {u"it failed."_s, Exclusion::narrative},
        {u"j'ai vérifié les logs."_s, Exclusion::narrative},
        {u"我改了 slides。"_s, Exclusion::narrative},
        {u"we tried a model that is better than the old one."_s, Exclusion::narrative},
        {u"the price is lower."_s, Exclusion::comparison},
        {u"it is cheaper than the other one."_s, Exclusion::comparison},
        {u"c'est plus rapide."_s, Exclusion::comparison},
        {u"这个更便宜。"_s, Exclusion::comparison},
        {u"because it's cheaper."_s, Exclusion::reason},
        {u"since the build broke."_s, Exclusion::reason},
        {u"parce que c'est cher."_s, Exclusion::reason},
        {u"the reason is cost."_s, Exclusion::reason},
        {u"更新 README。"_s, std::nullopt},
        {u"这个更好吗？"_s, std::nullopt},
        {u"we speed it up."_s, std::nullopt},
        {u"the build failed."_s, std::nullopt},
        {u"we then quickly fixed it."_s, std::nullopt},
        {u"check the logs."_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const auto& [text, exclusion] : cases)
        EXPECT_EQ(frameExclusion(text), exclusion) << text.toStdString();
}

TEST_F(SentenceFormsTest, ColonIntroductions)
{
    EXPECT_TRUE(isColonIntro(u"We have fixed three bugs:"_s, 3));
    EXPECT_FALSE(isColonIntro(u"We have fixed three bugs."_s, 3));
    EXPECT_TRUE(isColonIntro(u"I need two things."_s, 3));
    EXPECT_TRUE(isColonIntro(u"Two things."_s, 2));
    EXPECT_FALSE(isColonIntro(u"Two things."_s, 3));
    EXPECT_FALSE(isColonIntro(u"It went well."_s, 2));
    OrdinalMatch m;
    m.range = {0, 7};
    EXPECT_EQ(remainder(u"First, \tcheck it. "_s, m), u"check it."_s);
}
}
