#include "product/L10n.h"
#include "core/io/ProcessContext.h"
#include "core/l10n/MessageResolver.h"
#include "support/TextTestPrinters.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
QJsonObject readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

class L10nTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        L10n::resetForTests();
        ProcessContext::setForTests(savedArguments, savedEnvironment);
    }
    void run(const QStringList& arguments, const QHash<QString, QString>& environment)
    {
        ProcessContext::setForTests(arguments, environment);
    }
    const QStringList savedArguments = ProcessContext::arguments();
    const QHash<QString, QString> savedEnvironment = ProcessContext::environment();
};
}

TEST_F(L10nTest, SelectedLanguage)
{
    const struct {
        QStringList preferred;
        const char* expected;
    } cases[] = {
        {{u"zh_TW"_s}, "zh-Hant"},
        {{u"yue-Hant"_s}, "zh-Hant"},
        {{u"zh-Hant-HK"_s}, "zh-Hant"},
        {{u"zh"_s}, "zh-Hans"},
        {{u"zh-SG"_s}, "zh-Hans"},
        {{u"zh-Hans-CN"_s}, "zh-Hans"},
        {{u"pt"_s}, "pt-BR"},
        {{u"pt-PT"_s}, "pt-BR"},
        {{u"pt_BR"_s}, "pt-BR"},
        {{u"es-419"_s}, "es"},
        {{u"de_AT"_s}, "de"},
        {{u"en-GB"_s}, "en"},
        {{u"sv"_s}, "en"},
        {{}, "en"},
        {{u"ru"_s, u"de"_s}, "de"},
        {{u"ZH-HANT"_s}, "en"}, // matching is case-sensitive
        {{u"ZH-HANT"_s, u"ko"_s}, "ko"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(L10n::selectedLanguage(c.preferred), QString::fromUtf8(c.expected))
            << c.preferred.join(u',').toStdString();
}

TEST_F(L10nTest, PreferredLanguagesFromTheEnvironment)
{
    using Env = QHash<QString, QString>;
    EXPECT_EQ(L10n::preferredLanguages(Env{{u"LANG"_s, u"de_DE.UTF-8"_s}}), QStringList{u"de_DE"_s});
    EXPECT_EQ(L10n::preferredLanguages(Env{{u"LANG"_s, u"de_DE.UTF-8"_s}, {u"LC_MESSAGES"_s, u"fr_FR.UTF-8"_s}}),
              QStringList{u"fr_FR"_s});
    EXPECT_EQ(L10n::preferredLanguages(Env{{u"LC_ALL"_s, u"ja_JP.UTF-8"_s}, {u"LC_MESSAGES"_s, u"fr_FR"_s}}),
              QStringList{u"ja_JP"_s});
    EXPECT_EQ(L10n::preferredLanguages(Env{{u"LANGUAGE"_s, u"sv:zh_TW:de"_s}, {u"LANG"_s, u"en_US.UTF-8"_s}}),
              (QStringList{u"sv"_s, u"zh_TW"_s, u"de"_s, u"en_US"_s}));
    EXPECT_EQ(L10n::preferredLanguages(Env{{u"LANGUAGE"_s, u"de"_s}, {u"LANG"_s, u"C.UTF-8"_s}}), QStringList{});
    EXPECT_EQ(L10n::preferredLanguages(Env{{u"LANG"_s, u"sr_RS@latin"_s}}), QStringList{u"sr_RS"_s});
    EXPECT_EQ(L10n::preferredLanguages(Env{}), QStringList{});
}

TEST_F(L10nTest, CommandRunsHaveTheEnglishInterface)
{
    L10n::setCommandNames({u"transcribe"_s, u"tr"_s});
    const QHash<QString, QString> german{{u"LANG"_s, u"de_DE.UTF-8"_s}};
    run({u"/usr/bin/vorlentic"_s, u"transcribe"_s, u"file.wav"_s}, german);
    EXPECT_EQ(L10n::interfaceLanguage(), QStringLiteral("en"));
    run({u"/usr/bin/vorlentic"_s, u"tr"_s}, german);
    EXPECT_EQ(L10n::interfaceLanguage(), QStringLiteral("en"));
    run({u"/usr/bin/vorlentic"_s, u"--ui-test"_s}, german);
    EXPECT_EQ(L10n::interfaceLanguage(), QStringLiteral("de"));
    run({u"/usr/bin/vorlentic"_s}, german);
    EXPECT_EQ(L10n::interfaceLanguage(), QStringLiteral("de"));
    EXPECT_EQ(L10n::languageName(), QStringLiteral("Deutsch"));
    run({u"/usr/bin/vorlentic"_s}, {{u"LANGUAGE"_s, u"zh_TW"_s}, {u"LANG"_s, u"en_US.UTF-8"_s}});
    EXPECT_EQ(L10n::languageName(), QStringLiteral("中文（繁體）"));
}

TEST_F(L10nTest, SharedResolverFollowsTheLanguageAtFirstUse)
{
    run({u"/usr/bin/vorlentic"_s}, {{u"LANG"_s, u"ja_JP.UTF-8"_s}});
    EXPECT_EQ(L10n::show(QStringLiteral("History")), QStringLiteral("履歴"));
    EXPECT_EQ(L10n::show(QString()), QString());
    const QString long601(601, QLatin1Char('a'));
    EXPECT_EQ(L10n::show(long601), long601);
    // Changing the environment later does not replace the resolver.
    run({u"/usr/bin/vorlentic"_s}, {{u"LANG"_s, u"fr_FR.UTF-8"_s}});
    EXPECT_EQ(L10n::show(QStringLiteral("History")), QStringLiteral("履歴"));

    L10n::use(L10n::resourcesRoot(), QStringLiteral("en"));
    EXPECT_EQ(L10n::show(QStringLiteral("History")), QStringLiteral("History"));
    L10n::resolverForFixture(std::make_shared<MessageResolver>(L10n::resourcesRoot(), QStringLiteral("it")));
    EXPECT_EQ(L10n::show(QStringLiteral("History")), QStringLiteral("Cronologia"));
}

TEST_F(L10nTest, RealMessagesInEnglishGermanAndJapanese)
{
    const MessageResolver de(L10n::resourcesRoot(), QStringLiteral("de"));
    const MessageResolver ja(L10n::resourcesRoot(), QStringLiteral("ja"));
    const MessageResolver fr(L10n::resourcesRoot(), QStringLiteral("fr"));
    // The import summary hands each of its sentences over on its own.
    const QString summary = QStringLiteral("Added 3 terms from terms.txt.");
    EXPECT_EQ(de.show(summary), QStringLiteral("3 Begriffe aus terms.txt hinzugefügt."));
    EXPECT_EQ(de.show(QStringLiteral("1 was already in your dictionary.")),
              QStringLiteral("1 war bereits in deinem Wörterbuch."));
    EXPECT_EQ(de.show(QStringLiteral("4 entries were skipped (over 100 characters or containing < or >).")),
              QStringLiteral("4 Einträge wurden übersprungen (über 100 Zeichen oder enthalten < oder >)."));
    EXPECT_EQ(ja.show(QStringLiteral("Added 3 terms from terms.txt.")),
              QStringLiteral("terms.txt から 3 件の用語を追加しました。"));
    // French takes the singular for zero.
    EXPECT_EQ(fr.show(QStringLiteral("Added 0 terms from a.txt.")), QStringLiteral("0 terme ajouté depuis a.txt."));
    EXPECT_EQ(de.show(QStringLiteral("Recording limit in 1 seconds — audio is saved")),
              QStringLiteral("Aufnahmelimit in 1 Sekunde – Audio ist gespeichert"));
    EXPECT_EQ(ja.show(QStringLiteral("The API base URL is invalid Your recording is saved — press Retry.")),
              QStringLiteral("API ベース URL が無効です 録音は保存されています — 「再試行」を押してください。"));
    EXPECT_EQ(de.show(QStringLiteral("Simplified Chinese")), QStringLiteral("Chinesisch (Vereinfacht)"));
    const QString endpoint
        = QStringLiteral("Enter a valid API base URL, such as https://api.example.com or https://api.example.com/v1");
    EXPECT_EQ(de.show(endpoint),
              QStringLiteral(
                  "Gib eine gültige API-Basis-URL ein, etwa https://api.example.com oder https://api.example.com/v1"));
    const MessageResolver en(L10n::resourcesRoot(), QStringLiteral("en"));
    EXPECT_EQ(en.show(summary), summary);
    EXPECT_TRUE(en.knows(summary));
    EXPECT_TRUE(en.knows(endpoint));
}

// Every interface language carries every text of the English table, and no
// translation is refused for placeholders that disagree with the English.
TEST_F(L10nTest, TranslationResourcesAreComplete)
{
    const QString root = L10n::resourcesRoot();
    const QJsonObject english = readJson(root + QStringLiteral("/en/Messages.json"));
    ASSERT_GT(english.size(), 100);
    const QJsonObject slotTable
        = readJson(root + QStringLiteral("/L10nMessages.json")).value(QStringLiteral("slots")).toObject();
    for (auto it = slotTable.begin(); it != slotTable.end(); ++it)
        EXPECT_TRUE(english.contains(it.key())) << it.key().toStdString();

    const MessageResolver englishResolver(root, QStringLiteral("en"));
    EXPECT_EQ(englishResolver.patterns().size(), static_cast<std::size_t>(slotTable.size()));
    for (const QString& key : english.keys())
        if (!slotTable.contains(key)) {
            EXPECT_TRUE(englishResolver.knows(key)) << key.toStdString();
        }

    for (const QString& language : L10n::languages()) {
        if (language == QLatin1String("en"))
            continue;
        const QString folder = root + QLatin1Char('/') + language;
        const QJsonObject table = readJson(folder + QStringLiteral("/Messages.json"));
        const QJsonObject plurals = readJson(folder + QStringLiteral("/Messages.plurals.json"));
        for (const QString& key : english.keys())
            EXPECT_TRUE(table.contains(key) || plurals.contains(key))
                << language.toStdString() << ": " << key.toStdString();
        const MessageResolver resolver(root, language);
        EXPECT_TRUE(resolver.rejectedKeys().isEmpty())
            << language.toStdString() << ": " << resolver.rejectedKeys().values().join(u" | "_s).toStdString();
        EXPECT_NE(resolver.show(QStringLiteral("Preferences")), QStringLiteral("Preferences"))
            << language.toStdString();
    }
}

TEST(L10nRecordingTest, RecordsOnlyWhileSwitchedOn)
{
    L10n::resetForTests();
    L10n::show(QStringLiteral("A text nobody translated (before)"));
    L10n::setRecording(true);
    L10n::show(QStringLiteral("A text nobody translated"));
    L10n::setRecording(false);
    L10n::show(QStringLiteral("A text nobody translated (after)"));
    EXPECT_EQ(L10n::unresolved(), QSet<QString>{QStringLiteral("A text nobody translated")});
    L10n::resetForTests();
}
