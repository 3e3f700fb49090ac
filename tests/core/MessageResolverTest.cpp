#include "core/l10n/MessageResolver.h"

#include "support/TextTestPrinters.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using ArgumentKind = MessageResolver::ArgumentKind;
using Kind = MessageResolver::Kind;

namespace {
MessageResolver::Slot slot(Kind kind)
{
    return {kind, std::nullopt, false};
}

QJsonObject pluralEntry(const QJsonObject& forms, const QString& variable = QStringLiteral("n"))
{
    QJsonObject map = forms;
    map.insert(QStringLiteral("NSStringFormatSpecTypeKey"), QStringLiteral("NSStringPluralRuleType"));
    if (!map.contains(QStringLiteral("NSStringFormatValueTypeKey")))
        map.insert(QStringLiteral("NSStringFormatValueTypeKey"), QStringLiteral("lld"));
    return QJsonObject{
        {QStringLiteral("NSStringLocalizedFormatKey"), QStringLiteral("%#@") + variable + QStringLiteral("@")},
        {variable, map}};
}
}

TEST(MessageFormatsTest, ArgumentTypes)
{
    const struct {
        const char* format;
        std::optional<std::vector<ArgumentKind>> expected;
    } cases[] = {
        {"%@ and %@", std::vector{ArgumentKind::text, ArgumentKind::text}},
        {"%2$@ before %1$lld", std::vector{ArgumentKind::integer, ArgumentKind::text}},
        {"%lld is 100%%", std::vector{ArgumentKind::integer}},
        {"%lf wide", std::vector{ArgumentKind::decimal}},
        {"plain", std::vector<ArgumentKind>{}},
        {"%d items", std::nullopt},
        {"%2$@ alone", std::nullopt},
        {"%@ then %1$@", std::nullopt},
        {"50% off %@", std::nullopt},
        {"trailing %", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageResolver::argumentKinds(QString::fromUtf8(c.format)), c.expected) << c.format;
}

TEST(MessageFormatsTest, CountRecogniser)
{
    const auto pattern
        = MessageResolver::pattern(QStringLiteral("k"), QStringLiteral("Wait %lld seconds."), {slot(Kind::count)});
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->prefix, QStringLiteral("Wait "));
    EXPECT_EQ(pattern->suffix, QStringLiteral(" seconds."));
    EXPECT_EQ(pattern->literalLength, 14);
    for (const char* text : {"Wait 5 seconds.", "Wait -12 seconds.", "Wait 0 seconds."})
        EXPECT_TRUE(pattern->regex.matches(QString::fromUtf8(text))) << text;
    for (const char* text :
         {"Wait 5 seconds.!", "xWait 5 seconds.", "Wait five seconds.", "Wait 1.5 seconds.", "WaitX5 seconds."})
        EXPECT_FALSE(pattern->regex.matches(QString::fromUtf8(text))) << text;
}

TEST(MessageFormatsTest, FormatsThatDoNotFitTheirSlots)
{
    EXPECT_FALSE(MessageResolver::pattern(QStringLiteral("k"), QStringLiteral("%@ %@"), {slot(Kind::data)}));
    EXPECT_FALSE(
        MessageResolver::pattern(QStringLiteral("k"), QStringLiteral("%@"), {slot(Kind::data), slot(Kind::data)}));
    EXPECT_FALSE(MessageResolver::pattern(QStringLiteral("k"), QStringLiteral("none"), {}));
    EXPECT_FALSE(MessageResolver::pattern(QStringLiteral("k"), QStringLiteral("5% of %@"), {slot(Kind::data)}));
}

TEST(MessageFormatsTest, PercentBeforeFirstSlotJoinsThePrefix)
{
    const auto pattern
        = MessageResolver::pattern(QStringLiteral("k"), QStringLiteral("Up 5%% (%lld)"), {slot(Kind::count)});
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->prefix, QStringLiteral("Up 5% ("));
    EXPECT_EQ(pattern->literalLength, 8);
    EXPECT_TRUE(pattern->regex.matches(QStringLiteral("Up 5% (7)")));
}

TEST(MessageFormatsTest, TextSlotsAreLazyAndFollowSpecifierOrder)
{
    // The second specifier carries position 1, yet slot 0 still belongs to
    // the leftmost specifier.
    const auto pattern = MessageResolver::pattern(QStringLiteral("k"), QStringLiteral("%2$@ to %1$lld"),
                                                  {slot(Kind::data), slot(Kind::count)});
    ASSERT_TRUE(pattern);
    const QString text = QStringLiteral("go to town to 3");
    const auto match = pattern->regex.firstMatch(text);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->captured(text, 1), QStringLiteral("go to town"));
    EXPECT_EQ(match->captured(text, 2), QStringLiteral("3"));

    const auto lazy = MessageResolver::pattern(QStringLiteral("k"), QStringLiteral("%@ and %@"),
                                               {slot(Kind::data), slot(Kind::data)});
    const QString both = QStringLiteral("salt and pepper and oil");
    const auto m = lazy->regex.firstMatch(both);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->captured(both, 1), QStringLiteral("salt"));
    EXPECT_EQ(m->captured(both, 2), QStringLiteral("pepper and oil"));
}

TEST(MessageFormatsTest, PluralEntries)
{
    const std::vector<ArgumentKind> expected{ArgumentKind::integer, ArgumentKind::text};
    const QJsonObject good{{u"one"_s, u"%lld Begriff aus %@"_s}, {u"other"_s, u"%lld Begriffe aus %@"_s}};
    EXPECT_TRUE(MessageResolver::pluralEntryIsValid(pluralEntry(good), expected));

    QJsonObject withNsKey = good;
    withNsKey.insert(QStringLiteral("NSIgnored"), 5);
    EXPECT_TRUE(MessageResolver::pluralEntryIsValid(pluralEntry(withNsKey), expected));

    const QJsonObject noOther{{u"one"_s, u"%lld Begriff aus %@"_s}};
    QJsonObject several = good;
    several.insert(QStringLiteral("several"), QStringLiteral("%lld Begriffe aus %@"));
    QJsonObject wrongValueType = good;
    wrongValueType.insert(QStringLiteral("NSStringFormatValueTypeKey"), QStringLiteral("d"));
    const QJsonObject wrongSpecs{{u"one"_s, u"%lld Begriff"_s}, {u"other"_s, u"%lld Begriffe"_s}};
    QJsonObject secondVariable = pluralEntry(good);
    secondVariable.insert(QStringLiteral("m"), pluralEntry(good).value(QStringLiteral("n")));
    QJsonObject wrongFormatKey = pluralEntry(good);
    wrongFormatKey.insert(QStringLiteral("NSStringLocalizedFormatKey"), QStringLiteral("%#@m@"));

    for (const QJsonObject& entry : {pluralEntry(noOther), pluralEntry(several), pluralEntry(wrongValueType),
                                     pluralEntry(wrongSpecs), secondVariable, wrongFormatKey})
        EXPECT_FALSE(MessageResolver::pluralEntryIsValid(entry, expected))
            << QJsonDocument(entry).toJson(QJsonDocument::Compact).toStdString();
}

// A small set of translation resources in a temporary folder.
class MessageResolverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QStringList englishKeys{
            u"."_s,
            u"Done"_s,
            u"Network is offline"_s,
            u"Your recording is saved."_s,
            u"Your recording is saved — press Retry."_s,
            u"German"_s,
            u"Japanese"_s,
            u"Klingon"_s,
            u"Recording limit in %lld seconds — audio is saved"_s,
            u"Added %lld terms from %@."_s,
            u"Could not send: %@"_s,
            u"Wrapped: %@"_s,
            u"Dictating in %@"_s,
            u"%@ failed"_s,
            u"Upload %@ failed"_s,
            u"Volume %lf"_s,
            u"Only %@"_s,
            u"Files: %lld"_s,
            u"Model %@ is unavailable"_s,
            u"Sent %@"_s,
        };
        QJsonObject english;
        for (const QString& key : englishKeys)
            english.insert(key, key);
        write(QStringLiteral("en/Messages.json"), english);

        write(QStringLiteral("L10nMessages.json"),
              QJsonObject{
                  {u"slots"_s,
                   QJsonObject{
                       {u"Recording limit in %lld seconds — audio is saved"_s,
                        QJsonArray{QJsonObject{{u"kind"_s, u"count"_s}}}},
                       {u"Added %lld terms from %@."_s,
                        QJsonArray{QJsonObject{{u"kind"_s, u"count"_s}}, QJsonObject{{u"kind"_s, u"data"_s}}}},
                       {u"Could not send: %@"_s,
                        QJsonArray{QJsonObject{{u"kind"_s, u"message"_s},
                                               {u"allowed"_s, QJsonArray{u"Network is offline"_s}}}}},
                       {u"Wrapped: %@"_s, QJsonArray{QJsonObject{{u"kind"_s, u"message"_s}, {u"any"_s, true}}}},
                       {u"Dictating in %@"_s, QJsonArray{QJsonObject{{u"kind"_s, u"languageName"_s}}}},
                       {u"%@ failed"_s, QJsonArray{QJsonObject{{u"kind"_s, u"data"_s}}}},
                       {u"Upload %@ failed"_s, QJsonArray{QJsonObject{{u"kind"_s, u"code"_s}}}},
                       {u"Volume %lf"_s, QJsonArray{QJsonObject{{u"kind"_s, u"measure"_s}}}},
                       {u"Only %@"_s, QJsonArray{QJsonObject{{u"kind"_s, u"data"_s}}}},
                       {u"Files: %lld"_s, QJsonArray{QJsonObject{{u"kind"_s, u"count"_s}}}},
                       {u"Model %@ is unavailable"_s, QJsonArray{QJsonObject{{u"kind"_s, u"bogus"_s}}}},
                       {u"Sent %@"_s, QJsonArray{QJsonObject{{u"kind"_s, u"data"_s}}}},
                   }},
                  {u"patterns"_s, QJsonObject{{u"Sent %@"_s, QJsonArray{u"Sent %@"_s, u"Delivered %@"_s}}}},
                  {u"languageNames"_s, QJsonArray{u"German"_s, u"Japanese"_s, u"Klingon"_s}},
                  {u"languageCodes"_s, QJsonObject{{u"German"_s, u"de"_s}, {u"Japanese"_s, u"ja"_s}}},
              });

        write(QStringLiteral("de/Messages.json"),
              QJsonObject{
                  {u"."_s, u"."_s},
                  {u"Done"_s, u"Fertig"_s},
                  {u"Network is offline"_s, u"Das Netzwerk ist offline"_s},
                  {u"Your recording is saved."_s, u"Deine Aufnahme ist gespeichert."_s},
                  {u"Your recording is saved — press Retry."_s,
                   u"Deine Aufnahme ist gespeichert – tippe auf „Erneut versuchen“."_s},
                  {u"Added %lld terms from %@."_s, u"%lld Begriffe aus %@ hinzugefügt."_s},
                  {u"Could not send: %@"_s, u"Senden fehlgeschlagen: %@"_s},
                  {u"Wrapped: %@"_s, u"Verpackt: %@"_s},
                  {u"Dictating in %@"_s, u"Diktat auf %@"_s},
                  {u"%@ failed"_s, u"%@ ist fehlgeschlagen"_s},
                  {u"Upload %@ failed"_s, u"Hochladen von %@ fehlgeschlagen"_s},
                  {u"Volume %lf"_s, u"Lautstärke %lf"_s},
                  {u"Only %@"_s, u"Nur eins"_s}, // one specifier fewer: refused
                  {u"Model %@ is unavailable"_s, u"Modell %@ ist nicht verfügbar"_s},
                  {u"Sent %@"_s, u"%@ gesendet"_s},
              });
        write(QStringLiteral("de/Messages.plurals.json"),
              QJsonObject{
                  {u"Recording limit in %lld seconds — audio is saved"_s,
                   pluralEntry(QJsonObject{{u"one"_s, u"Aufnahmelimit in %lld Sekunde – Audio ist gespeichert"_s},
                                           {u"other"_s, u"Aufnahmelimit in %lld Sekunden – Audio ist gespeichert"_s}})},
                  {u"Files: %lld"_s, pluralEntry(QJsonObject{{u"one"_s, u"Dateien: %lld"_s}})}, // no "other": refused
              });

        write(QStringLiteral("ja/Messages.json"),
              QJsonObject{
                  {u"."_s, u"。"_s},
                  {u"Done"_s, u"完了"_s},
                  {u"Your recording is saved."_s, u"録音は保存されています。"_s},
                  {u"Added %lld terms from %@."_s, u"%2$@ から %1$lld 件の用語を追加しました."_s},
                  {u"Dictating in %@"_s, u"%@で音声入力中"_s},
                  {u"Wrapped: %@"_s, u"ラップ：%@"_s},
              });
        write(QStringLiteral("ja/Messages.plurals.json"),
              QJsonObject{
                  {u"Recording limit in %lld seconds — audio is saved"_s,
                   pluralEntry(QJsonObject{{u"other"_s, u"録音上限まであと %lld 秒 — 音声は保存済みです"_s}})},
              });
    }

    void TearDown() override { MessageResolver::setUnresolvedRecorder(nullptr); }

    void write(const QString& relative, const QJsonObject& object)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(object).toJson());
    }

    MessageResolver make(const QString& language) const { return MessageResolver(dir.path(), language); }

    QTemporaryDir dir;
};

TEST_F(MessageResolverTest, EnglishIsIdentity)
{
    const auto resolver = make(QStringLiteral("en"));
    EXPECT_TRUE(resolver.identity());
    EXPECT_TRUE(resolver.rejectedKeys().isEmpty());
    EXPECT_FALSE(resolver.patterns().empty());
    for (const char* text : {"Done", "Recording limit in 5 seconds — audio is saved", "anything at all"})
        EXPECT_EQ(resolver.show(QString::fromUtf8(text)), QString::fromUtf8(text));
    EXPECT_EQ(resolver.cacheSize(), 0u);
    EXPECT_TRUE(resolver.knows(QStringLiteral("Added 3 terms from a.txt.")));
    EXPECT_TRUE(resolver.knows(QStringLiteral("Dictating in German")));
    EXPECT_FALSE(resolver.knows(QStringLiteral("anything at all")));
}

TEST_F(MessageResolverTest, GermanTexts)
{
    const auto de = make(QStringLiteral("de"));
    const struct {
        const char* english;
        const char* shown;
    } cases[] = {
        {"Done", "Fertig"},
        {"Klingon", "Klingon"}, // a language name without a code
        {"Recording limit in 1 seconds — audio is saved", "Aufnahmelimit in 1 Sekunde – Audio ist gespeichert"},
        {"Recording limit in 42 seconds — audio is saved", "Aufnahmelimit in 42 Sekunden – Audio ist gespeichert"},
        {"Recording limit in -3 seconds — audio is saved", "Aufnahmelimit in -3 Sekunden – Audio ist gespeichert"},
        {"Added 3 terms from list.txt.", "3 Begriffe aus list.txt hinzugefügt."},
        {"Dictating in Japanese", "Diktat auf Japanisch"},
        {"Dictating in Klingon", "Diktat auf Klingon"},
        {"Could not send: Network is offline", "Senden fehlgeschlagen: Das Netzwerk ist offline"},
        {"Could not send: Done", "Senden fehlgeschlagen: Done"}, // not in the allowed set
        {"Wrapped: Done", "Verpackt: Fertig"},
        {"Upload v1.2-beta failed", "Hochladen von v1.2-beta fehlgeschlagen"}, // more literal text wins
        {"Upload my file failed", "Upload my file ist fehlgeschlagen"}, // code slot takes no spaces
        {"Volume 1.5", "Lautstärke 1,500000"},
        {"Model x is unavailable", "Modell x ist nicht verfügbar"}, // unknown kind counts as data
        {"Delivered note", "note gesendet"}, // an English variant of a key
        {"Network is offline.", "Das Netzwerk ist offline."}, // not a key itself: head plus "."
        {"Done. Your recording is saved.", "Fertig. Deine Aufnahme ist gespeichert."},
        {"Something new Your recording is saved — press Retry.",
         "Something new Deine Aufnahme ist gespeichert – tippe auf „Erneut versuchen“."},
        {"Recording limit in 99999999999999999999 seconds — audio is saved",
         "Recording limit in 99999999999999999999 seconds — audio is saved"}, // beyond 64 bits
        {"Only me", "Only me"}, // refused translation
        {"Files: 2", "Files: 2"}, // refused plural entry
    };
    for (const auto& c : cases)
        EXPECT_EQ(de.show(QString::fromUtf8(c.english)), QString::fromUtf8(c.shown)) << c.english;
    EXPECT_EQ(de.rejectedKeys(), (QSet<QString>{u"Only %@"_s, u"Files: %lld"_s}));
    EXPECT_TRUE(de.knows(QStringLiteral("Only me"))); // still part of the vocabulary
}

TEST_F(MessageResolverTest, JapanesePositionalAndPlural)
{
    const auto ja = make(QStringLiteral("ja"));
    EXPECT_EQ(ja.show(QStringLiteral("Added 1 terms from a.txt.")),
              QStringLiteral("a.txt から 1 件の用語を追加しました."));
    EXPECT_EQ(ja.show(QStringLiteral("Recording limit in 1 seconds — audio is saved")),
              QStringLiteral("録音上限まであと 1 秒 — 音声は保存済みです"));
    EXPECT_EQ(ja.show(QStringLiteral("Dictating in German")), QStringLiteral("ドイツ語で音声入力中"));
    EXPECT_EQ(ja.show(QStringLiteral("Network is offline")),
              QStringLiteral("Network is offline")); // untranslated static
    EXPECT_EQ(ja.show(QStringLiteral("Done.")), QStringLiteral("完了。"));
}

TEST_F(MessageResolverTest, NestingStopsAtDepthThree)
{
    const auto de = make(QStringLiteral("de"));
    EXPECT_EQ(de.show(QStringLiteral("Wrapped: Wrapped: Wrapped: Done")),
              QStringLiteral("Verpackt: Verpackt: Verpackt: Fertig"));
    // The fourth level is at depth 3: static texts still resolve, messages do not.
    EXPECT_EQ(de.show(QStringLiteral("Wrapped: Wrapped: Wrapped: Wrapped: Done")),
              QStringLiteral("Verpackt: Verpackt: Verpackt: Wrapped: Done"));
}

TEST_F(MessageResolverTest, LengthLimitAndCache)
{
    const auto de = make(QStringLiteral("de"));
    const QString at600 = QStringLiteral("Wrapped: ") + QString(591, QLatin1Char('x'));
    ASSERT_EQ(at600.size(), 600);
    EXPECT_EQ(de.show(at600), QStringLiteral("Verpackt: ") + QString(591, QLatin1Char('x')));
    const QString at601 = at600 + QLatin1Char('x');
    EXPECT_EQ(de.show(at601), at601);
    EXPECT_FALSE(de.knows(at601));
    EXPECT_EQ(de.cacheSize(), 1u);

    for (int i = 0; de.cacheSize() < MessageResolver::cacheLimit; ++i)
        de.show(QStringLiteral("Volume %1").arg(i));
    EXPECT_EQ(de.show(QStringLiteral("Done")), QStringLiteral("Fertig"));
    EXPECT_EQ(de.cacheSize(), 1u);
    EXPECT_EQ(de.show(QStringLiteral("Done")), QStringLiteral("Fertig"));
    EXPECT_EQ(de.cacheSize(), 1u);
}

TEST_F(MessageResolverTest, MissingLanguageFolderOrResourcesGiveEnglish)
{
    const auto fr = make(QStringLiteral("fr"));
    EXPECT_EQ(fr.show(QStringLiteral("Dictating in German")), QStringLiteral("Dictating in German"));
    EXPECT_EQ(fr.show(QStringLiteral("Done")), QStringLiteral("Done"));

    const MessageResolver empty(dir.filePath(QStringLiteral("nowhere")), QStringLiteral("de"));
    EXPECT_EQ(empty.show(QStringLiteral("Done")), QStringLiteral("Done"));
    EXPECT_TRUE(empty.patterns().empty());
}

QSet<QString>& recorded()
{
    static QSet<QString> texts;
    return texts;
}

TEST_F(MessageResolverTest, RecordingCollectsUnknownTexts)
{
    recorded().clear();
    const auto de = make(QStringLiteral("de"));
    de.show(QStringLiteral("Mystery one"));
    MessageResolver::setUnresolvedRecorder([](const QString& english) { recorded().insert(english); });
    de.show(QStringLiteral("Mystery two"));
    de.show(QStringLiteral("Done"));
    make(QStringLiteral("en")).show(QStringLiteral("Mystery three"));
    MessageResolver::setUnresolvedRecorder(nullptr);
    de.show(QStringLiteral("Mystery four"));
    EXPECT_EQ(recorded(), (QSet<QString>{u"Mystery two"_s, u"Mystery three"_s}));
}
