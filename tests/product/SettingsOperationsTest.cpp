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

namespace {

class SettingsOperations : public ::testing::Test {
protected:
    std::shared_ptr<InMemoryDefaults> store = std::make_shared<InMemoryDefaults>();
    Settings settings{store, ServiceDistributionMode::hosted};
    QTemporaryDir dir;

    QString fileWith(const QByteArray& bytes, const QString& name = "terms.txt")
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString import(const QString& path)
    {
        return settings.importDictionaryTerms(path, [](const QString& text) { return "[" + text + "]"; });
    }
};

}

TEST_F(SettingsOperations, DictionaryTermsKeepTheFirstSpellingOfEachTerm)
{
    settings.setDictionaryText("Kubernetes, kubernetes\nFoo<bar>\n   \nKafka,gRPC,,  Kafka ");
    EXPECT_EQ(settings.dictionaryTerms(), (QStringList{"Kubernetes", "Kafka", "gRPC"}));
}

TEST_F(SettingsOperations, KeywordHintsAddWrittenSidesWithoutRepeats)
{
    settings.setDictionaryText("Kubernetes\nPostgres");
    settings.setReplacementsText("# comment\nkoo ber netties => kubernetes\npost gres -> PostgreSQL\n"
                                 "teh = the\nno separator\n = empty\nTEH => other");
    const QList<Replacement> rules = settings.replacements();
    ASSERT_EQ(rules.size(), 3);
    EXPECT_EQ(rules[1].spoken, "post gres");
    EXPECT_EQ(rules[1].written, "PostgreSQL");
    EXPECT_NE(rules[0].id, rules[1].id);
    EXPECT_EQ(settings.keywordHints(), (QStringList{"Kubernetes", "Postgres", "PostgreSQL", "the"}));
    EXPECT_EQ(Replacements::parse("a \u2192 b => c").first().written, "c"); // "=>" is tried first
}

TEST_F(SettingsOperations, LanguagesForTheTranscriberAndTheSummary)
{
    settings.setChineseVariant(ChineseVariant::traditional);
    settings.setDictationLanguages({"en", "zh"});
    EXPECT_EQ(settings.transcriptionLanguageCodes(), (QStringList{"en", "zh-tw"}));
    EXPECT_EQ(settings.dictationLanguages(), (QStringList{"en", "zh"}));
    EXPECT_EQ(settings.dictationLanguageNames(), (QStringList{"English", "Chinese"}));
    EXPECT_EQ(settings.languageSummary(), QString::fromUtf8("English, \u4e2d\u6587"));
    settings.setDictationLanguages({"de"});
    EXPECT_EQ(settings.languageSummary(), "Deutsch");
    settings.setDictationLanguages({"en", "de", "fr", "es", "it"});
    EXPECT_EQ(settings.languageSummary(), "English, Deutsch +3");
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
    settings.setDictionaryText("Kafka");
    const QString summary
        = import(fileWith("\xEF\xBB\xBFkafka, Redis\r\n# note\r\n" + QByteArray(101, 'x') + ",<b>\rRedis, Flink"));
    EXPECT_EQ(settings.dictionaryText(), "Kafka\nRedis\nFlink");
    EXPECT_EQ(summary,
              "[Added 2 terms from terms.txt.] [2 were already in your dictionary.] "
              "[2 entries were skipped (over 100 characters or containing < or >).]");

    // Nothing new: the summary still comes back and nothing is written.
    QSignalSpy changes(&settings, &Settings::dictionaryTextChanged);
    EXPECT_EQ(import(fileWith("Flink\n", "again.txt")),
              "[Added 0 terms from again.txt.] [1 was already in your dictionary.]");
    EXPECT_EQ(changes.count(), 0);

    settings.setDictionaryText("Kafka\n");
    import(fileWith("Spark"));
    EXPECT_EQ(settings.dictionaryText(), "Kafka\nSpark");
    settings.setDictionaryText("");
    EXPECT_EQ(import(fileWith("Spark")), "[Added 1 term from terms.txt.]");
    EXPECT_EQ(settings.dictionaryText(), "Spark");
}

TEST_F(SettingsOperations, ImportRefusesUnreadableOversizedAndNonUtf8Files)
{
    settings.setDictionaryText("Kafka");
    const QString unreadable = fileWith("Spark", "locked.txt");
    QFile::setPermissions(unreadable, QFileDevice::Permissions());
    const bool runningAsRoot = QFile(unreadable).open(QIODevice::ReadOnly);

    EXPECT_EQ(import(dir.path()), "That file could not be read.");
    EXPECT_EQ(import(dir.filePath("missing.txt")), "That file could not be read.");
    if (!runningAsRoot) {
        EXPECT_EQ(import(unreadable), "That file could not be read.");
    }
    EXPECT_EQ(import(fileWith(QByteArray(DictionaryImport::maximumBytes + 1, 'a'))),
              "That file is too large for a term list.");
    EXPECT_EQ(import(fileWith("Caf\xE9")), "Save the term list as UTF-8 text, then import it again.");
    EXPECT_EQ(settings.dictionaryText(), "Kafka");

    QByteArray largest(DictionaryImport::maximumBytes, ' ');
    largest.replace(0, 5, "Spark");
    EXPECT_EQ(import(fileWith(largest)), "[Added 1 term from terms.txt.]");
}

TEST_F(SettingsOperations, PinningKeepsUsageStatisticsFromFollowingHistory)
{
    auto fresh = std::make_shared<InMemoryDefaults>();
    fresh->set("saveHistory", false);
    Settings pinned(fresh, ServiceDistributionMode::hosted);
    pinned.pinKeepUsageStatisticsDefault();
    EXPECT_EQ(fresh->object("keepUsageStatistics"), QJsonValue(false));
    pinned.setSaveHistory(true);
    pinned.pinKeepUsageStatisticsDefault();
    EXPECT_EQ(fresh->object("keepUsageStatistics"), QJsonValue(false));
    EXPECT_FALSE(Settings(fresh, ServiceDistributionMode::hosted).keepUsageStatistics());
}

TEST_F(SettingsOperations, RewritePromptDraftSavesOnlyRealChanges)
{
    const QString builtIn = "Rewrite clearly.\n";
    RewritePromptDraft blank("   \n", builtIn);
    EXPECT_EQ(blank.text, builtIn);
    EXPECT_TRUE(blank.usesDefault());
    settings.setRewritePromptOverride("old");
    EXPECT_TRUE(blank.save(settings));
    EXPECT_EQ(settings.rewritePromptOverride(), "");

    RewritePromptDraft padded("  Rewrite clearly.  ", builtIn);
    EXPECT_TRUE(padded.usesDefault());

    RewritePromptDraft custom("  Be brief. \n", builtIn);
    EXPECT_EQ(custom.text, "Be brief.");
    custom.text += "  ";
    EXPECT_TRUE(custom.save(settings));
    EXPECT_EQ(settings.rewritePromptOverride(), "Be brief.");

    custom.text = " \n ";
    EXPECT_FALSE(custom.canSave());
    EXPECT_FALSE(custom.save(settings));
    EXPECT_EQ(settings.rewritePromptOverride(), "Be brief.");
    custom.restoreDefault();
    EXPECT_EQ(custom.text, builtIn);
}
