#include "layout/LayoutIntent.h"

#include "LayoutTestSupport.h"

namespace {
class LayoutTextTest : public LayoutTest { };

TEST_F(LayoutTextTest, ClassifiedForm)
{
    EXPECT_EQ(LayoutIntent::classified(u"Like, check the logs."_s), u"check the logs."_s);
    EXPECT_EQ(LayoutIntent::classified(u"Oh, update the docs."_s), u"update the docs."_s);
    EXPECT_EQ(LayoutIntent::classified(u"Restart the worker, you know."_s), u"restart the worker."_s);
    EXPECT_EQ(LayoutIntent::classified(u"You know, restart it, you know, now."_s),
              u"you know, restart it, you know, now."_s);
    EXPECT_EQ(LayoutIntent::classified(u"So um and then Ship \"first\" it’s done"_s), u"ship §§§§§§§ it's done"_s);
    EXPECT_EQ(LayoutIntent::classified(u"嗯，另外测试一次。"_s), u"另外测试一次。"_s);
}

TEST_F(LayoutTextTest, LastMark)
{
    EXPECT_EQ(LayoutIntent::lastMark(u"Is it done?)"_s), QChar(u'?'));
    EXPECT_EQ(LayoutIntent::lastMark(u"“It is done.”"_s), QChar(u'.'));
    EXPECT_FALSE(LayoutIntent::lastMark(u"  "_s));
    EXPECT_FALSE(LayoutIntent::lastMark(u"”)"_s));
}

TEST_F(LayoutTextTest, Script)
{
    using LayoutIntent::Script;
    EXPECT_EQ(LayoutIntent::script(u"Check 日志 now"_s), Script::cjk);
    EXPECT_EQ(LayoutIntent::script(u"テスト"_s), Script::cjk);
    EXPECT_EQ(LayoutIntent::script(u"한국"_s), Script::cjk);
    EXPECT_EQ(LayoutIntent::script(u"Il faut vérifier les logs."_s), Script::french);
    EXPECT_EQ(LayoutIntent::script(u"Check the logs avec care."_s), Script::latin);
    EXPECT_EQ(LayoutIntent::script(u"Check on the build. Turn on the logs."_s), Script::latin);
    EXPECT_EQ(LayoutIntent::script(u"J’ai l’idée."_s), Script::french);
    EXPECT_EQ(LayoutIntent::script(QString()), Script::latin);
}

TEST_F(LayoutTextTest, WordsSeparatorsNumbers)
{
    EXPECT_EQ(LayoutIntent::wordList(u"It's a follow-up, ok?"_s),
              (QStringList{u"It's"_s, u"a"_s, u"follow-up"_s, u"ok"_s}));
    EXPECT_EQ(LayoutIntent::nextSeparator(u"a, b; c"_s, 2), 4);
    EXPECT_EQ(LayoutIntent::nextSeparator(u"一、二"_s, 0), 1);
    EXPECT_FALSE(LayoutIntent::nextSeparator(u"abc"_s, 0));
    EXPECT_FALSE(LayoutIntent::nextSeparator(u"abc"_s, 9));
    EXPECT_EQ(LayoutIntent::numberValue(u"-12"_s), -12);
    EXPECT_EQ(LayoutIntent::numberValue(u"Three"_s), 3);
    EXPECT_EQ(LayoutIntent::numberValue(u"兩"_s), 2);
    EXPECT_EQ(LayoutIntent::numberValue(u"six"_s), 6);
    EXPECT_FALSE(LayoutIntent::numberValue(u"eleven"_s));
    EXPECT_FALSE(LayoutIntent::numberValue(u" 4"_s));
}

TEST_F(LayoutTextTest, LiteralsAreMaskedWithEqualLength)
{
    const QString text = u"Open `first.txt` and say \"second\" now"_s;
    const QString masked = LayoutIntent::prepared(text);
    EXPECT_EQ(masked.size(), text.size());
    EXPECT_FALSE(masked.contains(u"first"_s));
    EXPECT_FALSE(masked.contains(u"second"_s));
    EXPECT_TRUE(masked.startsWith(u"Open §"_s));
}

TEST_F(LayoutTextTest, ExclusionRawValues)
{
    using LayoutIntent::Exclusion;
    for (const Exclusion e :
         {Exclusion::narrative, Exclusion::comparison, Exclusion::reason, Exclusion::restart, Exclusion::gate})
        EXPECT_EQ(LayoutIntent::exclusionFromRaw(LayoutIntent::rawValue(e)), e);
    EXPECT_FALSE(LayoutIntent::exclusionFromRaw(u"Gate"_s));
    LayoutIntent::Result r;
    EXPECT_FALSE(r.excludesVynRoute());
    for (const auto kind :
         {LayoutIntent::Kind::ordinalList, LayoutIntent::Kind::countedList, LayoutIntent::Kind::taskRun}) {
        r.kind = kind;
        r.strong = true;
        EXPECT_TRUE(r.excludesVynRoute());
        EXPECT_EQ(r.routesShortMessage(), kind == LayoutIntent::Kind::taskRun);
        r.strong = false;
        EXPECT_TRUE(r.excludesVynRoute());
        EXPECT_FALSE(r.routesShortMessage());
    }
}
}
