// Term validity, keys, the merged vocabulary and the speech-to-text hints.
#include "learning/vocabulary/EffectiveVocabulary.h"
#include "learning/eligibility/CorrectionEligibility.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace EffectiveVocabulary;

TEST(TermValidity, CleansOrRefuses)
{
    const struct {
        QString input;
        std::optional<QString> expected;
    } cases[] = {
        {u" Lorvik\n"_s, u"Lorvik"_s},
        {u"Ve\u0301lour"_s, u"V\u00E9lour"_s},
        {QString(64, u'a'), QString(64, u'a')},
        {QString(65, u'a'), std::nullopt},
        {QString(31, u'a') + u"😀"_s, QString(31, u'a') + u"😀"_s}, // 33 units
        {QString(63, u'a') + u"😀"_s, std::nullopt}, // 65 units
        {u"\rLorvik\r"_s, u"Lorvik"_s},
        {QString(), std::nullopt},
        {u"   "_s, std::nullopt},
        {u"Lor\nvik"_s, std::nullopt},
        {u"Lor\rvik"_s, std::nullopt},
        {u"a<b"_s, std::nullopt},
        {u"a>b"_s, std::nullopt},
        {u"a;b"_s, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CorrectionEligibility::isValidTerm(c.input), c.expected) << c.input.toStdString();
}

TEST(EffectiveVocabulary, MergesWithPrecedence)
{
    EXPECT_EQ(merge({u"Postgres"_s, u"Redis"_s}, {u"redis"_s}, {u"REDIS"_s, u"Figma"_s}),
              (QStringList{u"Postgres"_s, u"Redis"_s, u"Figma"_s}));
    EXPECT_EQ(merge({QString(), u"   "_s, u"<bad>"_s, u"a>b"_s, u"  Figma  "_s}, {}, {}), QStringList{u"Figma"_s});
    EXPECT_EQ(merge({}, {}, {u"Figma"_s, u"figma"_s}), QStringList{u"Figma"_s});
    EXPECT_TRUE(merge({}, {}, {}).isEmpty());
    EXPECT_EQ(merge({u"V\u00E9lour"_s}, {}, {u"Ve\u0301lour"_s}), QStringList{u"V\u00E9lour"_s});
}

TEST(EffectiveVocabulary, KeysAndManualWords)
{
    EXPECT_EQ(key(u" Figma "_s), u"figma"_s);
    EXPECT_EQ(key(u"Ve\u0301lour"_s), key(u"V\u00E9lour"_s));
    const QString dictionary = u"Postgres\nRedis, redis\n<bad>\n  Figma  \r\n"_s;
    EXPECT_EQ(manualTerms(dictionary), (QStringList{u"Postgres"_s, u"Redis"_s, u"Figma"_s}));
    // A CR LF pair is one character and splits nothing.
    EXPECT_EQ(manualTerms(u"One\r\nTwo"_s), QStringList{u"One\r\nTwo"_s});
    EXPECT_EQ(
        manualKeys(u"Postgres\nRedis, redis\n<bad>\n  Figma  "_s, u"terra form => Terraform\nkube -> Kubernetes"_s),
        (QSet<QString>{u"postgres"_s, u"redis"_s, u"figma"_s, u"terraform"_s, u"kubernetes"_s}));
    EXPECT_EQ(asStored({u"REDIS"_s, u"Terraform"_s}, {u"Postgres"_s, u"Redis"_s}),
              (QStringList{u"Redis"_s, u"Terraform"_s}));
}

TEST(EffectiveVocabulary, SessionHints)
{
    const QStringList manual{u"Postgres"_s, u"Redis"_s};
    EXPECT_EQ(sessionHints(manual, {u"redis"_s, u"Figma"_s}), (QStringList{u"Postgres"_s, u"Redis"_s, u"Figma"_s}));
    EXPECT_TRUE(sessionHintsMatch(manual, {u"Figma"_s}, {u"Figma"_s}));
    EXPECT_TRUE(sessionHintsMatch(manual, {u"Figma"_s},
                                  {u"Figma"_s, QString(41, u'x'), u"me@example.com"_s, u"http://x"_s, u"POSTGRES"_s}));
    EXPECT_FALSE(sessionHintsMatch(manual, {u"Figma"_s}, {u"Vask"_s}));
    EXPECT_FALSE(sessionHintsMatch(manual, {u"Figma"_s, u"Vask"_s}, {u"Vask"_s, u"Figma"_s}));
    QStringList hundred;
    for (int i = 0; i < 100; ++i)
        hundred.append(u"Hint%1"_s.arg(i));
    EXPECT_EQ(sessionHints(hundred, {u"Figma"_s}), hundred);
}
