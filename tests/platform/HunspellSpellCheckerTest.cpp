// The spell check over the installed Hunspell dictionaries.
#include "platform/linux/HunspellSpellChecker.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(HunspellSpellChecker, KnowsWordsOfTheInstalledDictionaries)
{
    const HunspellSpellChecker checker;
    ASSERT_TRUE(checker.languages().contains(u"en_US"_s)) << "hunspell-en-us is one of the project's packages";
    EXPECT_TRUE(checker.knows(u"today"_s));
    EXPECT_TRUE(checker.knows(u"Today"_s));
    EXPECT_TRUE(checker.knows(u"achieve"_s));
    EXPECT_FALSE(checker.knows(u"acheive"_s));
    EXPECT_FALSE(checker.knows(u"Lorvick"_s));
    EXPECT_FALSE(checker.knows(QString()));
    const bool french = std::any_of(checker.languages().begin(), checker.languages().end(),
                                    [](const QString& language) { return language.startsWith(u"fr"_s); });
    if (french) {
        EXPECT_TRUE(checker.knows(u"aujourd'hui"_s));
    }
    EXPECT_TRUE(SpellChecker::shared()->knows(u"database"_s));
}

TEST(HunspellSpellChecker, WithoutDictionariesKnowsNothing)
{
    QTemporaryDir empty;
    const HunspellSpellChecker checker({empty.path()});
    EXPECT_TRUE(checker.languages().isEmpty());
    EXPECT_FALSE(checker.knows(u"today"_s));
}
