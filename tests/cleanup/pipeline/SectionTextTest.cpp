// Splitting a transcript into sections, joining the cleaned sections, and
// reading a model's reply.
#include "cleanup/pipeline/ModelReply.h"
#include "cleanup/pipeline/SectionJoining.h"
#include "cleanup/pipeline/SectionSplitting.h"

#include <QStringList>
#include <gtest/gtest.h>

#include "support/TextTestPrinters.h"

using namespace LongTextProcessing;

namespace {
QString letters(int count, QChar c = QLatin1Char('a'))
{
    return QString(count, c);
}
}

TEST(SectionSplittingTest, EdgesOfTheLimitAndExactRejoin)
{
    EXPECT_TRUE(chunks(QString(), 1800).isEmpty());
    EXPECT_EQ(chunks(QStringLiteral("   \n "), 1800), QStringList{QStringLiteral("   \n ")});
    EXPECT_EQ(chunks(letters(1800), 1800).size(), 1);
    EXPECT_EQ(chunks(letters(1801), 1800).size(), 2);

    const QString text = QStringLiteral("First line.\r\nSecond one here.\n\nA paragraph, with words. ") + letters(60);
    for (int limit : {1, 7, 13, 40, 200}) {
        const auto sections = chunks(text, limit);
        EXPECT_EQ(sections.join(QString()), text) << limit;
        for (const auto& s : sections)
            EXPECT_FALSE(s.isEmpty());
    }
}

TEST(SectionSplittingTest, PrefersLineBreaksThenSentenceEndsThenSpaces)
{
    // A paragraph break after character 950 beats sentence ends at 1500 and 1700.
    QString text = letters(948) + QStringLiteral("\n\n") + letters(549) + QLatin1Char('.') + letters(199)
        + QLatin1Char('.') + letters(500);
    EXPECT_EQ(chunks(text, 1800).front().size(), 950);

    // 1000 ideographs, "。", 1100 ideographs: the cut falls after the full stop.
    const QString han = letters(1000, QChar(0x4E2D)) + QChar(0x3002) + letters(1100, QChar(0x6587));
    EXPECT_EQ(chunks(han, 1800).front().size(), 1001);

    // 1799 letters, two line feeds, 2000 letters.
    const auto three = chunks(letters(1799) + QStringLiteral("\n\n") + letters(2000), 1800);
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[0].size(), 1800);
    EXPECT_EQ(three[1].size(), 1800);
    EXPECT_EQ(three[2].size(), 201);

    const auto hard = chunks(letters(4200), 1800);
    EXPECT_EQ((QList<qsizetype>{hard[0].size(), hard[1].size(), hard[2].size()}), (QList<qsizetype>{1800, 1800, 600}));
}

TEST(SectionSplittingTest, NeverCutsInsideLiteralsOrAddresses)
{
    // Characters outside the BMP before the URL make UTF-16 and character offsets differ.
    const QString url = QStringLiteral("https://example.com/a/b/c/d");
    const QString text = QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80") + letters(20) + QLatin1Char(' ') + url
        + QLatin1Char(' ') + letters(30);
    for (const auto& section : chunks(text, 40)) {
        EXPECT_TRUE(!section.contains(QStringLiteral("https")) || section.contains(url)) << section.toStdString();
    }
    const QString mail = QStringLiteral("write to Ann.Lee+news42@Example.co.uk and bob@x.org now");
    for (int limit = 1; limit <= 24; ++limit) {
        const auto sections = chunks(mail, limit);
        EXPECT_EQ(sections.join(QString()), mail);
        EXPECT_TRUE(std::any_of(sections.begin(), sections.end(), [](const QString& s) {
            return s.contains(QStringLiteral("Ann.Lee+news42@Example.co.uk"));
        })) << limit;
        EXPECT_TRUE(std::any_of(sections.begin(), sections.end(), [](const QString& s) {
            return s.contains(QStringLiteral("bob@x.org"));
        })) << limit;
    }
    const QString huge = letters(10000) + QStringLiteral("@example.com");
    const auto sections = chunks(huge, 1800);
    EXPECT_EQ(sections.join(QString()), huge);
    for (const auto& s : sections)
        EXPECT_LE(s.size(), 1800);
}

TEST(SectionJoiningTest, RestoresTheTranscriptsSpacingAtEachSeam)
{
    struct Case {
        QStringList outputs;
        QStringList pieces;
        QSet<int> accepted;
        QString joined;
    };
    const QList<Case> cases{
        {{}, {}, {}, QString()},
        {{QStringLiteral("  one  ")}, {QStringLiteral("x")}, {}, QStringLiteral("  one  ")},
        {{QStringLiteral("One.\n"), QStringLiteral("   Two.")},
         {QStringLiteral("one\n\n"), QStringLiteral("two")},
         {},
         QStringLiteral("One.\n\nTwo.")},
        {{QStringLiteral("One. "), QStringLiteral("Two.")},
         {QStringLiteral("one."), QStringLiteral(" two")},
         {},
         QStringLiteral("One. Two.")},
        {{QStringLiteral("abc"), QStringLiteral(" def")},
         {QStringLiteral("abc"), QStringLiteral("def")},
         {},
         QStringLiteral("abc def")},
        // A numbered list continuing over a single space, both sections accepted.
        {{QStringLiteral("Items:\n1. a\n2. b"), QStringLiteral("3. c")},
         {QStringLiteral("items one a two b "), QStringLiteral("three c")},
         {0, 1},
         QStringLiteral("Items:\n1. a\n2. b\n3. c")},
        {{QStringLiteral("Items:\n1. a\n2. b"), QStringLiteral("3. c")},
         {QStringLiteral("items one a two b "), QStringLiteral("three c")},
         {1},
         QStringLiteral("Items:\n1. a\n2. b 3. c")},
        // A bullet the model added where the transcript had none.
        {{QStringLiteral("Intro."), QStringLiteral("- item")},
         {QStringLiteral("intro. "), QStringLiteral("item")},
         {1},
         QStringLiteral("Intro.\n- item")},
        {{QStringLiteral("Intro."), QStringLiteral("- item")},
         {QStringLiteral("intro. "), QStringLiteral("- item")},
         {1},
         QStringLiteral("Intro. - item")},
        // A seam that already holds a line break keeps it.
        {{QStringLiteral("1. a"), QStringLiteral("2. b")},
         {QStringLiteral("one a\n\n"), QStringLiteral("two b")},
         {0, 1},
         QStringLiteral("1. a\n\n2. b")},
        // An empty seam continues a list only after a sentence end.
        {{QStringLiteral("x"), QStringLiteral("- y")},
         {QStringLiteral("a"), QStringLiteral("b")},
         {1},
         QStringLiteral("x- y")},
        {{QStringLiteral("x."), QStringLiteral("- y")},
         {QStringLiteral("a."), QStringLiteral("b")},
         {1},
         QStringLiteral("x.\n- y")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(join(c.outputs, c.pieces, c.accepted), c.joined) << c.joined.toStdString();
}

TEST(SectionJoiningTest, ItemNumbersAndParagraphStarts)
{
    EXPECT_EQ(leadingItemNumber(QStringLiteral("  12) x")), 12);
    EXPECT_EQ(leadingItemNumber(QStringLiteral("1234567. x")), std::nullopt);
    EXPECT_EQ(leadingItemNumber(QStringLiteral("1.x")), std::nullopt);
    EXPECT_EQ(leadingItemNumber(QStringLiteral("3\u3001 x")), 3);
    EXPECT_TRUE(startsBullet(QStringLiteral("  \u2022\tx")));
    EXPECT_FALSE(startsBullet(QStringLiteral("-")));
    EXPECT_TRUE(startsParagraph(1, {QStringLiteral("a\n"), QStringLiteral("b")}));
    EXPECT_TRUE(startsParagraph(1, {QStringLiteral("a"), QStringLiteral("\nb")}));
    EXPECT_FALSE(startsParagraph(1, {QStringLiteral("a "), QStringLiteral("b")}));
    EXPECT_FALSE(startsParagraph(0, {QStringLiteral("a\n"), QStringLiteral("b")}));
}

TEST(ModelReplyTest, BackticksComeOffOnlyWhenNobodyDictatedThem)
{
    const QString fenced = QStringLiteral("Run this:\n```bash\nnpm run build\n```\nThen tell me.");
    EXPECT_EQ(withoutAddedBackticks(fenced, QStringLiteral("run this npm run build then tell me")),
              QStringLiteral("Run this:\nnpm run build\nThen tell me."));
    EXPECT_EQ(withoutAddedBackticks(QStringLiteral("Run `git status`."), QStringLiteral("run git status")),
              QStringLiteral("Run git status."));
    EXPECT_EQ(
        withoutAddedBackticks(QStringLiteral("Wrap `foo` in backticks."), QStringLiteral("wrap foo in backticks")),
        QStringLiteral("Wrap `foo` in backticks."));
    EXPECT_EQ(withoutAddedBackticks(QStringLiteral("Use `x`."), QStringLiteral("use `x`")), QStringLiteral("Use `x`."));
    EXPECT_EQ(withoutAddedBackticks(QStringLiteral("Plain."), QStringLiteral("put it in a code block")),
              QStringLiteral("Plain."));
}

TEST(ModelReplyTest, EchoOfTheTextBeforeTheCaret)
{
    const QString before = QStringLiteral("We shipped the quarterly numbers yesterday afternoon");
    EXPECT_TRUE(echoesPrecedingText(before + QStringLiteral(" and today we rest."), QStringLiteral("and today we rest"),
                                    before, false));
    EXPECT_TRUE(
        echoesPrecedingText(QStringLiteral(", and then"), QStringLiteral("and then"), QStringLiteral("so"), true));
    EXPECT_FALSE(echoesPrecedingText(QStringLiteral(", and then"), QStringLiteral("and then"), std::nullopt, false));
    EXPECT_FALSE(echoesPrecedingText(QStringLiteral(".NET is fine"), QStringLiteral("dot net is fine"),
                                     QStringLiteral("short"), true));
    const QString nineteen = QStringLiteral("abcdefghijklmnopqrs");
    EXPECT_FALSE(echoesPrecedingText(nineteen + QStringLiteral(" x"), QStringLiteral("x"), nineteen, false));
    // A run the transcript itself holds is no echo.
    EXPECT_FALSE(echoesPrecedingText(before, before, before, false));
    // An answer of exactly one run of the text before echoes it; one letter
    // fewer holds no run at all.
    const QString twenty = QStringLiteral("abcdefghijklmnopqrst");
    EXPECT_TRUE(echoesPrecedingText(twenty, QStringLiteral("x"), QStringLiteral("zz ") + twenty, false));
    EXPECT_FALSE(echoesPrecedingText(twenty.chopped(1), QStringLiteral("x"), QStringLiteral("zz ") + twenty, false));
}

TEST(ModelReplyTest, SharedChecksFindEchoesAndReturningSpokenForms)
{
    const QList<Replacement> rules{{QStringLiteral("r1"), QStringLiteral("tee ell dee ar"), QStringLiteral("TL;DR")}};
    EXPECT_EQ(sharedFailure(QStringLiteral("Tee ell dee ar: fine."), QStringLiteral("TL;DR fine"), std::nullopt, false,
                            rules),
              QStringLiteral("basic:literal"));
    EXPECT_EQ(sharedFailure(QStringLiteral("tee ell dee ar fine."), QStringLiteral("tee ell dee ar fine"), std::nullopt,
                            false, rules),
              std::nullopt);
    EXPECT_EQ(sharedFailure(QStringLiteral(": yes"), QStringLiteral("yes"), QStringLiteral("x"), true, rules),
              QStringLiteral("basic:echo"));
}
