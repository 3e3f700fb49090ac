#include "stt/TranscriptJoining.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* first;
    const char* second;
    const char* joined;
};

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(TranscriptJoiningTest, JoinSpacingAndCapitals)
{
    const Case cases[] = {
        {"We can meet at", "The park", "We can meet at the park"},
        {"Done.", "The next", "Done. The next"},
        {"I think", "I know", "I think I know"},
        {"This is", "A test", "This is a test"},
        {"and", "It\u2019s fine", "and it\u2019s fine"},
        {"Hello", "Store", "Hello Store"},
        {"Wait,", "Then go", "Wait, then go"},
        {"\u6211\u4eec", "\u4eca\u5929", "\u6211\u4eec\u4eca\u5929"},
        {"\u4f60\u597d\u3002", "Hello", "\u4f60\u597d\u3002Hello"},
        {"Hello", "\u4e16\u754c", "Hello \u4e16\u754c"},
        {"  spaced  ", "\n", "spaced"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranscriptJoining::join({u(c.first), u(c.second)}), u(c.joined)) << c.first << " + " << c.second;
    EXPECT_EQ(TranscriptJoining::join({QStringLiteral(" "), QStringLiteral("\n"), {}}), QString());
}

TEST(TranscriptJoiningTest, JoinPiecesDropsContinuationMarks)
{
    const Case cases[] = {
        {"I went to the store.", "and bought milk", "I went to the store and bought milk"},
        {"We bought apples etc.", "and more", "We bought apples etc. and more"},
        {"Run it.", "git status", "Run it. git status"},
        {"Wait...", "then go", "Wait then go"},
        {"Use e.g.", "this", "Use e.g. this"},
        {"\u6211\u4eec\u8d70\u3002", "and then", "\u6211\u4eec\u8d70\u3002and then"},
        {"It ended.", "Then again", "It ended. Then again"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranscriptJoining::joinPieces({u(c.first), u(c.second)}), u(c.joined))
            << c.first << " + " << c.second;
    EXPECT_EQ(TranscriptJoining::stablePrefix({QStringLiteral("Hello there.")}), QStringLiteral("Hello there"));
}

TEST(TranscriptJoiningTest, SentenceContinuationRules)
{
    EXPECT_TRUE(TranscriptJoining::continuesSentence(QStringLiteral("and then")));
    EXPECT_TRUE(TranscriptJoining::continuesSentence(QStringLiteral("don't, really")));
    EXPECT_FALSE(TranscriptJoining::continuesSentence(QStringLiteral("And then")));
    EXPECT_FALSE(TranscriptJoining::continuesSentence(QStringLiteral("iPhone is")));
    EXPECT_FALSE(TranscriptJoining::continuesSentence(QStringLiteral("npm install")));
    EXPECT_FALSE(TranscriptJoining::continuesSentence(QStringLiteral("x2 more")));
    EXPECT_EQ(TranscriptJoining::withoutContinuationMark(QStringLiteral("Okay\u2026")), QStringLiteral("Okay"));
    EXPECT_EQ(TranscriptJoining::withoutContinuationMark(QStringLiteral("See Dr.")), std::nullopt);
    EXPECT_EQ(TranscriptJoining::withoutContinuationMark(QStringLiteral("Why?")), std::nullopt);
    EXPECT_EQ(TranscriptJoining::withoutContinuationMark(QStringLiteral(".")), std::nullopt);
}

TEST(TranscriptJoiningTest, CharacterClasses)
{
    EXPECT_TRUE(TranscriptJoining::isCJK(QStringLiteral("\u3042")));
    EXPECT_TRUE(TranscriptJoining::isCJK(QString::fromUcs4(U"\U00020000")));
    EXPECT_FALSE(TranscriptJoining::isCJK(QStringLiteral("\uac00"))); // Hangul
    EXPECT_TRUE(TranscriptJoining::isCJKPunctuation(QStringLiteral("\u3002")));
    EXPECT_TRUE(TranscriptJoining::isCJKPunctuation(QStringLiteral("\uff0c")));
    EXPECT_FALSE(TranscriptJoining::isCJKPunctuation(QStringLiteral("\uff21"))); // full-width A
}

}
