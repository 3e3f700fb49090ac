#include "textrules/CharacterBoundaries.h"

#include "core/text/IcuText.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <unicode/brkiter.h>

using namespace Qt::StringLiterals;

namespace {
// Where ICU's own character break iterator puts the boundaries.
std::vector<qsizetype> icuStarts(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    const auto alias = IcuText::alias(text);
    it->setText(alias);
    std::vector<qsizetype> out{0};
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next())
        out.push_back(b);
    return out;
}

std::vector<qsizetype> startsOf(const QString& text)
{
    const CharacterBoundaries boundaries(text);
    if (!boundaries.simple())
        return boundaries.starts();
    std::vector<qsizetype> out;
    for (qsizetype i = 0; i <= text.size(); ++i)
        out.push_back(i);
    return out;
}
}

// The shortcut for text whose every code unit is a character must agree
// with the break iterator: on dictation's punctuation alone, and where a
// mark, joiner, variation selector or CRLF makes a unit part of a larger
// character.
TEST(CharacterBoundariesTest, AgreesWithTheBreakIterator)
{
    QString punctuation;
    for (char16_t u = 0x2010; u <= 0x205E; ++u)
        punctuation += QChar(u);
    for (char16_t u = 0x20A0; u <= 0x20C0; ++u)
        punctuation += QChar(u);
    const QStringList texts{
        u"it’s “quoted” — and… €20, 5‰ ‼"_s + punctuation,
        u"e\u0301 and —\u0301 stay whole"_s,
        u"a\u200D— and —\u200Db, ‼\uFE0F"_s,
        u"line\r\nnext — 我们，好。"_s,
        u"👍🏽 — ok"_s,
        u"𠀀𠀁 and 𠀂，好 — “x”"_s,
        u"𠀀\u0301 and 𠀁\uFE00"_s,
        u"lone \xD840 high and \xDC00 low"_s,
    };
    for (const QString& text : texts) {
        const auto starts = icuStarts(text);
        EXPECT_EQ(startsOf(text), starts) << text.toStdString();
        const CharacterBoundaries boundaries(text);
        for (qsizetype i = 0; i <= text.size(); ++i)
            EXPECT_EQ(boundaries.isBoundary(i), std::binary_search(starts.begin(), starts.end(), i)) << i;
    }
    EXPECT_TRUE(CharacterBoundaries(u"it’s “quoted” — and… €20"_s).simple());
    EXPECT_FALSE(CharacterBoundaries(u"—\u0301"_s).simple());
}
