#include "textrules/CleanupLanguagePolicy.h"
#include "textrules/LanguageRecognizer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
const QString longFrench
    = u"Bonjour à tous, nous allons présenter le nouveau projet demain matin dans la grande salle de réunion avec toute l'équipe."_s;
const QString longEnglish
    = u"We are going to present the new project tomorrow morning in the big meeting room with the whole team."_s;
const QStringList englishAndChinese{u"en-US"_s, u"zh-Hans"_s};

TEST(CleanupLanguagePolicyTest, LanguageListDecidesFirst)
{
    EXPECT_TRUE(CleanupLanguagePolicy::permitsWordRemoval(longFrench, std::nullopt));
    EXPECT_FALSE(CleanupLanguagePolicy::permitsWordRemoval(longEnglish, QStringList{}));
    EXPECT_FALSE(CleanupLanguagePolicy::permitsWordRemoval(longEnglish, QStringList{u"fr"_s}));
    EXPECT_FALSE(CleanupLanguagePolicy::permitsWordRemoval(longEnglish, QStringList{u"en"_s, u"fr"_s}));
    EXPECT_FALSE(CleanupLanguagePolicy::permitsWordRemoval(longEnglish, QStringList{u""_s}));
}

TEST(CleanupLanguagePolicyTest, RecognisedTextDecidesForEnglishAndChineseDictation)
{
    EXPECT_TRUE(CleanupLanguagePolicy::permitsWordRemoval(u"Bonjour à tous"_s, englishAndChinese))
        << "under 20 letters";
    EXPECT_FALSE(CleanupLanguagePolicy::permitsWordRemoval(longFrench, englishAndChinese));
    EXPECT_TRUE(CleanupLanguagePolicy::permitsWordRemoval(longEnglish, englishAndChinese));
    EXPECT_TRUE(CleanupLanguagePolicy::permitsWordRemoval(
        u"我们明天上午在大会议室和整个团队一起介绍这个新项目的所有细节和计划"_s, englishAndChinese));
}

TEST(CleanupLanguagePolicyTest, RecogniserReportsCodesAndProbabilities)
{
    const auto english = LanguageRecognizer::dominantLanguage(longEnglish);
    ASSERT_TRUE(english);
    EXPECT_EQ(english->language, u"en"_s);
    EXPECT_GE(english->probability, 0.8);
    const auto french = LanguageRecognizer::dominantLanguage(longFrench);
    ASSERT_TRUE(french);
    EXPECT_EQ(french->language, u"fr"_s);
    EXPECT_FALSE(LanguageRecognizer::dominantLanguage(QString()));
}

// Text the recogniser rejects has no language: no code read from what it left
// unfilled.
TEST(CleanupLanguagePolicyTest, TextTheRecogniserRejectsIsUnknown)
{
    const QString withNul = longEnglish + QChar(u'\0') + longEnglish;
    EXPECT_FALSE(LanguageRecognizer::dominantLanguage(withNul));
}
}
