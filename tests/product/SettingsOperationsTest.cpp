#include "core/store/InMemoryDefaults.h"
#include "product/ChineseVariant.h"
#include "product/DictionaryImport.h"
#include "product/Replacements.h"
#include "product/RewritePromptDraft.h"
#include "product/SecondaryTrigger.h"
#include "product/Settings.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class SettingsOperations : public ::testing::Test {
protected:
    std::shared_ptr<InMemoryDefaults> store = std::make_shared<InMemoryDefaults>();
    Settings settings{store, ServiceDistributionMode::hosted};
    QTemporaryDir dir;

    QString fileWith(const QByteArray& bytes, const QString& name = u"terms.txt"_s)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString import(const QString& path)
    {
        return settings.importDictionaryTerms(path, [](const QString& text) { return u"["_s + text + u"]"_s; });
    }
};

}

TEST_F(SettingsOperations, DictionaryTermsKeepTheFirstSpellingOfEachTerm)
{
    settings.setDictionaryText(u"Kubernetes, kubernetes\nFoo<bar>\n   \nKafka,gRPC,,  Kafka "_s);
    EXPECT_EQ(settings.dictionaryTerms(), (QStringList{u"Kubernetes"_s, u"Kafka"_s, u"gRPC"_s}));
}

TEST_F(SettingsOperations, KeywordHintsAddWrittenSidesWithoutRepeats)
{
    settings.setDictionaryText(u"Kubernetes\nPostgres"_s);
    settings.setReplacementsText(u"# comment\nkoo ber netties => kubernetes\npost gres -> PostgreSQL\n"_s
                                 "teh = the\nno separator\n = empty\nTEH => other");
    const QList<Replacement> rules = settings.replacements();
    ASSERT_EQ(rules.size(), 3);
    EXPECT_EQ(rules[1].spoken, u"post gres"_s);
    EXPECT_EQ(rules[1].written, u"PostgreSQL"_s);
    EXPECT_NE(rules[0].id, rules[1].id);
    EXPECT_EQ(settings.keywordHints(), (QStringList{u"Kubernetes"_s, u"Postgres"_s, u"PostgreSQL"_s, u"the"_s}));
    EXPECT_EQ(Replacements::parse(u"a \u2192 b => c"_s).first().written, u"c"_s); // u"=>"_s is tried first
}

TEST_F(SettingsOperations, LanguagesForTheTranscriber)
{
    settings.setChineseVariant(ChineseVariant::traditional);
    settings.setDictationLanguages({u"en"_s, u"zh"_s});
    EXPECT_EQ(settings.transcriptionLanguageCodes(), (QStringList{u"en"_s, u"zh-tw"_s}));
    EXPECT_EQ(settings.dictationLanguages(), (QStringList{u"en"_s, u"zh"_s}));
    EXPECT_EQ(settings.dictationLanguageNames(), (QStringList{u"English"_s, u"Chinese"_s}));
}

TEST_F(SettingsOperations, ActiveTriggerKeysHoldTheSecondKeyOnceAfterTheMain)
{
    EXPECT_EQ(settings.activeTriggerKeys(), std::vector<TriggerKey>{TriggerKey::fn});
    settings.setSecondaryTrigger(SecondaryTrigger::rightOption);
    EXPECT_EQ(settings.activeTriggerKeys(), (std::vector<TriggerKey>{TriggerKey::fn, TriggerKey::rightOption}));
    settings.setTriggerKey(TriggerKey::rightOption);
    EXPECT_EQ(settings.activeTriggerKeys(), std::vector<TriggerKey>{TriggerKey::rightOption});
}

TEST_F(SettingsOperations, ImportAppendsNewTermsAndSummarises)
{
    settings.setDictionaryText(u"Kafka"_s);
    const QString summary
        = import(fileWith("\xEF\xBB\xBFkafka, Redis\r\n# note\r\n" + QByteArray(101, 'x') + ",<b>\rRedis, Flink"));
    EXPECT_EQ(settings.dictionaryText(), u"Kafka\nRedis\nFlink"_s);
    EXPECT_EQ(summary,
              u"[Added 2 terms from terms.txt.] [2 were already in your dictionary.] "_s
              "[2 entries were skipped (over 100 characters or containing < or >).]");

    // Nothing new: the summary still comes back and nothing is written.
    QSignalSpy changes(&settings, &Settings::dictionaryTextChanged);
    EXPECT_EQ(import(fileWith("Flink\n", u"again.txt"_s)),
              u"[Added 0 terms from again.txt.] [1 was already in your dictionary.]"_s);
    EXPECT_EQ(changes.count(), 0);

    settings.setDictionaryText(u"Kafka\n"_s);
    import(fileWith("Spark"));
    EXPECT_EQ(settings.dictionaryText(), u"Kafka\nSpark"_s);
    settings.setDictionaryText(u""_s);
    EXPECT_EQ(import(fileWith("Spark")), u"[Added 1 term from terms.txt.]"_s);
    EXPECT_EQ(settings.dictionaryText(), u"Spark"_s);
}

TEST_F(SettingsOperations, ImportRefusesUnreadableOversizedAndNonUtf8Files)
{
    settings.setDictionaryText(u"Kafka"_s);
    const QString unreadable = fileWith("Spark", u"locked.txt"_s);
    QFile::setPermissions(unreadable, QFileDevice::Permissions());
    const bool runningAsRoot = QFile(unreadable).open(QIODevice::ReadOnly);

    EXPECT_EQ(import(dir.path()), u"That file could not be read."_s);
    EXPECT_EQ(import(dir.filePath(u"missing.txt"_s)), u"That file could not be read."_s);
    if (!runningAsRoot) {
        EXPECT_EQ(import(unreadable), u"That file could not be read."_s);
    }
    EXPECT_EQ(import(fileWith(QByteArray(DictionaryImport::maximumBytes + 1, 'a'))),
              u"That file is too large for a term list."_s);
    EXPECT_EQ(import(fileWith("Caf\xE9")), u"Save the term list as UTF-8 text, then import it again."_s);
    // Valid UTF-8 that is no text (an image, an archive) is refused too.
    EXPECT_EQ(import(fileWith(QByteArray("Spark\0\x01PK", 9))),
              u"Save the term list as UTF-8 text, then import it again."_s);
    EXPECT_EQ(settings.dictionaryText(), u"Kafka"_s);

    QByteArray largest(DictionaryImport::maximumBytes, ' ');
    largest.replace(0, 5, "Spark");
    EXPECT_EQ(import(fileWith(largest)), u"[Added 1 term from terms.txt.]"_s);
}

TEST_F(SettingsOperations, PinningKeepsUsageStatisticsFromFollowingHistory)
{
    auto fresh = std::make_shared<InMemoryDefaults>();
    fresh->set(u"saveHistory"_s, false);
    Settings pinned(fresh, ServiceDistributionMode::hosted);
    pinned.pinKeepUsageStatisticsDefault();
    EXPECT_EQ(fresh->object(u"keepUsageStatistics"_s), QJsonValue(false));
    pinned.setSaveHistory(true);
    pinned.pinKeepUsageStatisticsDefault();
    EXPECT_EQ(fresh->object(u"keepUsageStatistics"_s), QJsonValue(false));
    EXPECT_FALSE(Settings(fresh, ServiceDistributionMode::hosted).keepUsageStatistics());
}

TEST_F(SettingsOperations, RewritePromptDraftSavesOnlyRealChanges)
{
    const QString builtIn = u"Rewrite clearly.\n"_s;
    RewritePromptDraft blank(u"   \n"_s, builtIn);
    EXPECT_EQ(blank.text, builtIn);
    EXPECT_TRUE(blank.usesDefault());
    settings.setRewritePromptOverride(u"old"_s);
    EXPECT_TRUE(blank.save(settings));
    EXPECT_EQ(settings.rewritePromptOverride(), u""_s);

    RewritePromptDraft padded(u"  Rewrite clearly.  "_s, builtIn);
    EXPECT_TRUE(padded.usesDefault());

    RewritePromptDraft custom(u"  Be brief. \n"_s, builtIn);
    EXPECT_EQ(custom.text, u"Be brief."_s);
    custom.text += u"  "_s;
    EXPECT_TRUE(custom.save(settings));
    EXPECT_EQ(settings.rewritePromptOverride(), u"Be brief."_s);

    custom.text = u" \n "_s;
    EXPECT_FALSE(custom.canSave());
    EXPECT_FALSE(custom.save(settings));
    EXPECT_EQ(settings.rewritePromptOverride(), u"Be brief."_s);
    custom.restoreDefault();
    EXPECT_EQ(custom.text, builtIn);
}
