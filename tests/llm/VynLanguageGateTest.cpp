#include "llm/VynLanguageGate.h"
#include "llm/Cld2LanguageRecognizer.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

namespace {

// Answers with a fixed language and remembers what it was asked.
class FixedRecognizer : public ConstrainedLanguageRecognizer {
public:
    explicit FixedRecognizer(std::optional<QString> answer)
        : m_answer(std::move(answer))
    {
    }
    std::optional<QString> dominantLanguage(const QString&, const QStringList& candidates) const override
    {
        ++calls;
        asked = candidates;
        return m_answer;
    }
    mutable int calls = 0;
    mutable QStringList asked;

private:
    std::optional<QString> m_answer;
};

}

TEST(VynLanguageGateTest, LocalRulesWithoutOtherLanguages)
{
    const QString ninety = QString(9, QLatin1Char('a')) + QStringLiteral("\u00e9"); // 9 of 10 ASCII
    const QString eightyNine = QString(89, QLatin1Char('a')) + QString(11, QChar(0x00e9));
    const std::pair<QString, bool> cases[] = {
        {QString(), false},
        {QStringLiteral("Bonjour, je suis l\u00e0"), false},
        {QStringLiteral("The caf\u00e9 is open"), true},
        {QStringLiteral("12:30 - 4.5 %"), false},
        {QStringLiteral("Send the \u6587\u4ef6 to me"), false},
        {QStringLiteral("Please call \U00020000 now"), false}, // U+20000
        {ninety, true},
        {eightyNine, false},
        {QStringLiteral("Ich bin nicht sicher, das ist gut"), false},
        {QStringLiteral("the le la"), false}, // two other, one English
        {QStringLiteral("le la the and"), true}, // two each: English holds
        {QStringLiteral("C\u2019est la vie"), false}, // curly apostrophe counts as c'est
        {QStringLiteral("'le' 'la' ok"), false}, // quotes trimmed
        {QStringLiteral("Let's meet at the station"), true},
    };
    for (const auto& [text, english] : cases)
        EXPECT_EQ(VynLanguageGate::isEnglish(text, {}), english) << text.toStdString();
}

TEST(VynLanguageGateTest, WordListsHaveTheirSizes)
{
    EXPECT_EQ(VynLanguageGate::otherLatinWords().size(), 93);
    EXPECT_EQ(VynLanguageGate::englishWords().size(), 51);
    EXPECT_TRUE(VynLanguageGate::otherLatinWords().contains(QStringLiteral("c'est")));
    EXPECT_TRUE(VynLanguageGate::isCJK(0x3000) && VynLanguageGate::isCJK(0x3134F)
                && !VynLanguageGate::isCJK(0x318F + 1));
}

TEST(VynLanguageGateTest, RecognizerIsAskedOnlyForOtherDictationLanguages)
{
    EXPECT_EQ(VynLanguageGate::otherLanguages({QStringLiteral("en"), QStringLiteral("no"), QStringLiteral("de"),
                                               QStringLiteral("nb"), QStringLiteral("zh")}),
              (QStringList{QStringLiteral("nb"), QStringLiteral("de")}));
    FixedRecognizer english(QStringLiteral("en"));
    EXPECT_TRUE(VynLanguageGate::isEnglish(QStringLiteral("Ship it today"),
                                           {QStringLiteral("en"), QStringLiteral("zh")}, &english));
    EXPECT_EQ(english.calls, 0);
    EXPECT_TRUE(VynLanguageGate::isEnglish(QStringLiteral("Ship it today"),
                                           {QStringLiteral("en"), QStringLiteral("no")}, &english));
    EXPECT_EQ(english.asked, (QStringList{QStringLiteral("en"), QStringLiteral("nb")}));
    FixedRecognizer norwegian(QStringLiteral("nb"));
    EXPECT_FALSE(VynLanguageGate::isEnglish(QStringLiteral("Ship it today"), {QStringLiteral("no")}, &norwegian));
    FixedRecognizer undecided(std::nullopt);
    EXPECT_FALSE(VynLanguageGate::isEnglish(QStringLiteral("Ship it today"), {QStringLiteral("de")}, &undecided));
    EXPECT_FALSE(VynLanguageGate::isEnglish(QStringList(), {}));
    EXPECT_FALSE(VynLanguageGate::isEnglish({QStringLiteral("Fine by me"), QStringLiteral("Merci et bonjour")}, {}));
    EXPECT_TRUE(VynLanguageGate::isEnglish({QStringLiteral("Fine by me"), QStringLiteral("See you soon")}, {}));
}

TEST(VynLanguageGateTest, RealRecognizerOnSentences)
{
    const QStringList languages{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"),
                                QStringLiteral("es"), QStringLiteral("zh"), QStringLiteral("ja")};
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("Could you send me the quarterly report before the meeting tomorrow afternoon?"), true},
        {QStringLiteral("I think we should move the launch to next week because the tests are not finished yet."),
         true},
        {QStringLiteral("Kannst du mir bitte den Bericht vor dem Treffen morgen Nachmittag schicken?"), false},
        {QStringLiteral("Pourriez-vous m'envoyer le rapport avant la r\u00e9union de demain apr\u00e8s-midi ?"), false},
        {QStringLiteral("Puedes enviarme el informe antes de la reuni\u00f3n de ma\u00f1ana por la tarde?"), false},
        {QStringLiteral("\u8bf7\u5728\u660e\u5929\u4e0b\u5348\u7684\u4f1a\u8bae\u4e4b\u524d\u628a\u62a5\u544a\u53d1"
                        "\u7ed9\u6211\u3002"),
         false},
        {QStringLiteral("\u660e\u65e5\u306e\u4f1a\u8b70\u306e\u524d\u306b\u5831\u544a\u66f8\u3092\u9001\u3063\u3066"
                        "\u304f\u3060\u3055\u3044\u3002"),
         false},
    };
    for (const auto& [text, english] : cases)
        EXPECT_EQ(VynLanguageGate::isEnglish(text, languages), english) << text.toStdString();
    // The adapter on its own: German text among English and German candidates.
    EXPECT_EQ(
        Cld2LanguageRecognizer::shared().dominantLanguage(
            QStringLiteral(
                "Wir sollten den Start auf n\u00e4chste Woche verschieben, weil die Tests noch nicht fertig sind."),
            {QStringLiteral("en"), QStringLiteral("de")}),
        QStringLiteral("de"));
}
