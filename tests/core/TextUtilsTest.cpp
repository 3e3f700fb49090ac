#include "core/text/TextUtils.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

TEST(TextUtilsTest, GraphemeCount)
{
    const struct {
        QString text;
        qsizetype expected;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("abc"), 3},
        {QStringLiteral("👩‍👩‍👧‍👦"), 1}, // family: four emoji joined by ZWJ
        {QStringLiteral("👍🏽"), 1}, // skin-tone modifier
        {QStringLiteral("🇩🇪🇯🇵"), 2}, // two flags
        {QStringLiteral("e\u0301e\u0300\u0323"), 2}, // combining marks
        {QStringLiteral("한국어"), 3},
        {QStringLiteral("\u1112\u1161\u11AB"), 1}, // decomposed Hangul syllable
        {QStringLiteral("a\r\nb"), 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextUtils::graphemeCount(c.text), c.expected) << c.text.toStdString();
}

TEST(TextUtilsTest, NfcComposes)
{
    EXPECT_EQ(TextUtils::nfc(QStringLiteral("e\u0301")), QStringLiteral("\u00E9"));
    EXPECT_EQ(TextUtils::nfc(QStringLiteral("\u1112\u1161\u11AB")), QStringLiteral("한"));
    EXPECT_EQ(TextUtils::nfc(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_TRUE(TextUtils::equalNormalized(QStringLiteral("Cafe\u0301"), QStringLiteral("Caf\u00E9")));
    EXPECT_FALSE(TextUtils::equalNormalized(QStringLiteral("Cafe"), QStringLiteral("Caf\u00E9")));
}

TEST(TextUtilsTest, Folding)
{
    using TextUtils::folded;
    EXPECT_EQ(folded(QStringLiteral("Straße")), folded(QStringLiteral("STRASSE")));
    EXPECT_NE(folded(QStringLiteral("Café")), folded(QStringLiteral("cafe")));
    EXPECT_EQ(folded(QStringLiteral("Café"), {true, true}), QStringLiteral("cafe"));
    EXPECT_EQ(folded(QStringLiteral("Cafe\u0301"), {true, true}), QStringLiteral("cafe"));
    EXPECT_EQ(folded(QStringLiteral("Ärger"), {false, true}), QStringLiteral("Arger"));
    EXPECT_EQ(folded(QStringLiteral("ÉCOLE"), {true, false}), QStringLiteral("\u00E9cole")); // result in NFC
    EXPECT_EQ(folded(QStringLiteral("中文")), QStringLiteral("中文"));
}
