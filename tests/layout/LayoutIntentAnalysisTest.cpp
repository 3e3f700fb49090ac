#include "layout/LayoutIntent.h"

#include "LayoutTestSupport.h"

using namespace LayoutIntent;

namespace {
class OrdinalTest : public LayoutTest { };

TEST_F(OrdinalTest, ClauseScanFindsOrdinalsWithSeparatorsAndConnectors)
{
    const QString s = u"First check the title, second update the footer, and third check the logo."_s;
    const ClauseScan scan = clauseScan(s, true);
    EXPECT_EQ(scan.clauses, 3);
    ASSERT_EQ(scan.ordinals.size(), 3u);
    EXPECT_EQ(scan.ordinals[0].value, 1);
    EXPECT_TRUE(scan.ordinals[0].atSentenceStart);
    EXPECT_FALSE(scan.ordinals[0].separatorLocation);
    EXPECT_FALSE(scan.ordinals[0].connectorRange);
    EXPECT_EQ(scan.ordinals[0].clause, u"check the title"_s);
    EXPECT_EQ(scan.ordinals[1].value, 2);
    EXPECT_EQ(scan.ordinals[1].separatorLocation, s.indexOf(u','));
    EXPECT_FALSE(scan.ordinals[1].connectorRange);
    EXPECT_EQ(scan.ordinals[2].value, 3);
    EXPECT_EQ(scan.ordinals[2].separatorLocation, s.lastIndexOf(u','));
    ASSERT_TRUE(scan.ordinals[2].connectorRange);
    EXPECT_EQ(s.mid(scan.ordinals[2].connectorRange->start, scan.ordinals[2].connectorRange->length), u"and "_s);
    EXPECT_EQ(scan.ordinals[2].clause, u"check the logo."_s);
}

TEST_F(OrdinalTest, LeadingAndAndTics)
{
    EXPECT_EQ(clauseScan(u"And second, update it."_s, true).ordinals.size(), 1u);
    EXPECT_TRUE(clauseScan(u"And second, update it."_s, false).ordinals.empty());
    const auto m = leadingOrdinal(u"And second, update it."_s);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->value, 2);
    EXPECT_EQ(m->connectorRange, (Regex::Range{0, 4}));
    EXPECT_EQ(m->clause, u"update it."_s);
}

TEST_F(OrdinalTest, WhichOpeningsAreOrdinals)
{
    const std::vector<std::pair<QString, std::optional<int>>> cases{
        {u"First plan the day."_s, 1},
        {u"First plan for the day failed."_s, std::nullopt},
        {u"First-class seats."_s, std::nullopt},
        {u"First's the best."_s, std::nullopt},
        {u"First time I saw it."_s, std::nullopt},
        {u"Second place is fine."_s, std::nullopt},
        {u"First aid kit."_s, std::nullopt},
        {u"Premièrement, vérifie."_s, 1},
        {u"Premier fois."_s, std::nullopt},
        {u"En premier jour."_s, std::nullopt},
        {u"第一次来。"_s, std::nullopt},
        {u"第一，检查。"_s, 1},
        {u"第二点很重要。"_s, 2},
        {u"第三步。"_s, 3},
        {u"第一我先检查。"_s, 1},
        {u"第一 slides 改。"_s, 1},
        {u"第一名字。"_s, std::nullopt},
        {u"The second thing is, update the docs."_s, 2},
        {u"First of all, check it."_s, 1},
        {u"Number three, check it."_s, 3},
        {u"Second word, then more."_s, std::nullopt},
        {u"First."_s, 1},
        {u"首先检查日志。"_s, 1},
        {u"二是更新文档。"_s, 2},
        {u"\"First\" check it."_s, std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        const auto m = leadingOrdinal(text);
        EXPECT_EQ(m ? std::optional<int>(m->value) : std::nullopt, value) << text.toStdString();
    }
    const auto whole = leadingOrdinal(u"The second thing is, update the docs."_s);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->wordRange, (Regex::Range{0, 19}));
    for (const QString& s : {u"The first one is, check it."_s, u"Number one, check it."_s, u"第一，检查。"_s})
        EXPECT_FALSE(leadingOrdinal(s)->singleToken) << s.toStdString();
    EXPECT_TRUE(leadingOrdinal(u"First, check it."_s)->singleToken);
}

TEST_F(OrdinalTest, RemovableFragments)
{
    for (const QString& f :
         {u"First, "_s, u", and third "_s, u"第一，"_s, u"The first one is, "_s, u"and"_s, u", "_s, u""_s})
        EXPECT_TRUE(isRemovableFragment(f)) << f.toStdString();
    for (const QString& f : {u"check "_s, u"First check"_s})
        EXPECT_FALSE(isRemovableFragment(f)) << f.toStdString();
    EXPECT_TRUE(isRemovableFragment(u"First, "_s, u"check the logs."_s));
    EXPECT_TRUE(isRemovableFragment(u", "_s, u"check the logs."_s));
    EXPECT_FALSE(isRemovableFragment(u"check "_s, u"the logs."_s));
    EXPECT_FALSE(isRemovableFragment(u"First "_s, u"time I saw it."_s));
}

class AnalysisTest : public LayoutTest { };

struct Expected {
    Expected(QString t, Kind k, int count = 0, bool isStrong = false, std::optional<Exclusion> e = std::nullopt)
        : text(std::move(t))
        , kind(k)
        , itemCount(count)
        , strong(isStrong)
        , exclusion(e)
    {
    }
    QString text;
    Kind kind;
    int itemCount;
    bool strong;
    std::optional<Exclusion> exclusion;
};

TEST_F(AnalysisTest, KindsCountsAndStrength)
{
    const std::vector<Expected> cases{
        {u"Check the logs. Update the docs. Restart the worker."_s, Kind::taskRun, 3, true},
        {u"Like, check the logs. Oh, update the docs. Restart the worker, you know."_s, Kind::taskRun, 3, true},
        {u"Please check the logs. Please update the docs. Please restart the worker."_s, Kind::taskRun, 3, true},
        {u"Stop deploying on Fridays. Run the tests. Push the branch."_s, Kind::taskRun, 3, true},
        {u"Don't restart the worker. Check the logs. Update the docs."_s, Kind::taskRun, 3, true},
        {u"Check the logs. Update the docs."_s, Kind::none},
        {u"Check the logs. Update the docs. Oh, and restart the worker."_s, Kind::none},
        {u"Check the first log. Update the docs. Restart the worker."_s, Kind::none},
        {u"Check the logs. The docs are fine. Restart the worker."_s, Kind::none},
        {u"Test results are in. Review is done. Plan looks good."_s, Kind::none},
        {u"检查日志。更新文档。重启服务。"_s, Kind::none},
        {u"Check the logs. Update the docs? Restart the worker."_s, Kind::none},
        {u"First, check the logs. Third, update the docs."_s, Kind::none, 0, false, Exclusion::gate},
        {u"First, check the logs. Second, update the docs. Fourth, restart the worker."_s, Kind::none},
        {u"First, check the logs. Second, update the docs. The second is, update the README."_s, Kind::ordinalList, 2,
         false, Exclusion::restart},
        {u"I need two things. First check the title, second update the footer, third check the logo."_s,
         Kind::ordinalList, 3, true},
        {u"I need two changes. First, check the title. Second, update the footer. The footer also needs a date."_s,
         Kind::ordinalList, 2, true},
        {u"First, the build is green. Second, the docs are done."_s, Kind::ordinalList, 2, false},
        {u"Can you do two things? First, check the logs. Second, update the docs."_s, Kind::ordinalList, 2, false},
        {u"I have two questions. Can you check the logs? Is the build green?"_s, Kind::countedList, 2, true},
        {u"J'ai deux affaires. Vérifie la facture. Envoie le reçu."_s, Kind::countedList, 2, true},
        {u"I need two changes. Check the title. Update the footer. Oh, and send it tomorrow."_s, Kind::countedList, 2,
         true},
        {u"I need two quick things."_s, Kind::countedList, 2, false},
        {u"I need two things. It is late. Check the footer."_s, Kind::countedList, 2, false},
        {u"First, update the export. It must support CSV. Can you keep PDF too? Second, fix the login."_s,
         Kind::ordinalList, 2, true},
        {u"It went well. First, send the deck. Second, book the room."_s, Kind::ordinalList, 2, true},
        {u"First we tried caching. Second we tried a bigger instance. Neither worked."_s, Kind::none, 0, false,
         Exclusion::narrative},
        {u"First, the price is lower. Second, the support is better."_s, Kind::none, 0, false, Exclusion::comparison},
        {u"First, because it's cheaper. Second, because it's faster."_s, Kind::none, 0, false, Exclusion::reason},
        {u"Premièrement, j'ai vérifié les logs. Deuxièmement, j'ai redémarré le worker."_s, Kind::none, 0, false,
         Exclusion::narrative},
        {u"第一，我改了 slides。第二，我修了 login。"_s, Kind::none, 0, false, Exclusion::narrative},
        {u"Run \"first\" and \"second\" here. Check it. Update it."_s, Kind::taskRun, 3, true},
        {u""_s, Kind::none},
        {u"   "_s, Kind::none},
    };
    for (const auto& c : cases) {
        const Result r = analyze(c.text);
        EXPECT_EQ(r.kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(r.itemCount, c.itemCount) << c.text.toStdString();
        EXPECT_EQ(r.strong, c.strong) << c.text.toStdString();
        EXPECT_EQ(r.exclusion, c.exclusion) << c.text.toStdString();
    }
}

TEST_F(AnalysisTest, FlagsOfListsAndTrailingText)
{
    const Result clause
        = analyze(u"I need two things. First check the title, second update the footer, third check the logo."_s);
    EXPECT_TRUE(clause.clauseForm);
    EXPECT_EQ(clause.announcedCount, 2);
    EXPECT_TRUE(clause.hasIntroduction);
    EXPECT_TRUE(clause.introIsRequest);
    EXPECT_TRUE(clause.singleTokenOrdinals);

    const Result trailing = analyze(
        u"I need two changes. First, check the title. Second, update the footer. The footer also needs a date."_s);
    EXPECT_TRUE(trailing.trailingUnmarked);
    EXPECT_FALSE(trailing.hasAfterthought);
    EXPECT_FALSE(trailing.clauseForm);

    const Result afterthought
        = analyze(u"I need two changes. Check the title. Update the footer. Oh, and send it tomorrow."_s);
    EXPECT_TRUE(afterthought.hasAfterthought);
    EXPECT_FALSE(afterthought.trailingUnmarked);
    EXPECT_TRUE(afterthought.introIsRequest);

    const Result report = analyze(u"It went well. First, send the deck. Second, book the room."_s);
    EXPECT_TRUE(report.hasIntroduction);
    EXPECT_FALSE(report.introIsRequest);

    const Result topic = analyze(
        u"The upload works now. The timeout is fixed. Another thing: can you review the billing page? It still shows the old price."_s);
    Result topicShiftOnly{};
    topicShiftOnly.topicShift = true;
    EXPECT_EQ(topic, topicShiftOnly);

    const Result letter = analyze(u"Hi Anna, check the logs. Update the docs. Restart the worker. Thanks, Ben"_s);
    EXPECT_TRUE(letter.letter);
    EXPECT_EQ(letter.kind, Kind::taskRun);

    const Result french = analyze(u"J'ai deux affaires. Vérifie la facture. Envoie le reçu."_s);
    EXPECT_EQ(french.script, Script::french);
    EXPECT_EQ(analyze(u"我有三件事。检查日志。更新文档。重启服务。"_s).script, Script::cjk);
}

TEST_F(AnalysisTest, GateWhenThePolicySeesNoEnumeration)
{
    // Two ordinals, but none of the enumeration cues ("number one ... number
    // two", "the one is ... the second") is said.
    const Result r = analyze(u"Number one, check the logs. The second thing is, update the docs."_s);
    EXPECT_EQ(r.kind, Kind::none);
    EXPECT_EQ(r.exclusion, Exclusion::gate);
}

TEST_F(AnalysisTest, LiteralsHoldNoCues)
{
    EXPECT_EQ(analyze(u"Say \"first check it, second update it\" to them."_s), Result());
    EXPECT_FALSE(analyze(u"Run `first` then. Check `second` now."_s).exclusion);
}

TEST_F(AnalysisTest, BadInputStaysCheap)
{
    QString longSentence;
    while (longSentence.size() < 20000)
        longSentence += u"and then first we go, "_s;
    EXPECT_EQ(analyze(longSentence).kind, Kind::none);
    QString items;
    for (int i = 0; i < 500; ++i)
        items += u"Check item %1. "_s.arg(i);
    EXPECT_EQ(analyze(items).kind, Kind::none);
    EXPECT_EQ(analyze(u"1. 2. 2. 4."_s).kind, Kind::none);
    EXPECT_EQ(analyze(u"First, 检查 the logs，second, update 文档。"_s).kind, Kind::ordinalList);
    EXPECT_EQ(analyze(u"Hi Anna, Thanks, Ben"_s).kind, Kind::none);
}
}
