#include "ui/layout/PortalTextMeasure.h"
#include "core/text/WordBreaks.h"
#include "ui/type/FontLoader.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(PortalTextMeasureTest, TheWidestWordSetsTheNarrowestColumn)
{
    FontLoader::registerBundledFonts();
    const double word = PortalTextMeasure::widestWord(u"Transcription"_s, 14);
    EXPECT_EQ(word, std::ceil(QFontMetricsF(PortalTextMeasure::font(14)).horizontalAdvance(u"Transcription"_s)));
    EXPECT_EQ(PortalTextMeasure::widestWord(u"a Transcription, b"_s, 14), word);
    EXPECT_GT(PortalTextMeasure::widestWord(u"Transcription"_s, 14, QFont::Bold), word);
    EXPECT_GT(PortalTextMeasure::widestWord(u"Transcription"_s, 16), word);
    EXPECT_EQ(PortalTextMeasure::widestWord(QString(), 14), 0);
    EXPECT_EQ(PortalTextMeasure::widestWord(u" — , "_s, 14), 0);

    EXPECT_EQ(PortalTextMeasure::minimumTextWidth(120, u"Sound"_s, 14, QFont::Medium, {u"On or off"_s}, 13), 120);
    const double long_ = PortalTextMeasure::widestWord(u"Internationalisation"_s, 14, QFont::Medium);
    EXPECT_EQ(PortalTextMeasure::minimumTextWidth(20, u"Internationalisation"_s, 14, QFont::Medium, {}, 13), long_);
    EXPECT_EQ(PortalTextMeasure::minimumTextWidth(20, std::nullopt, 14, QFont::Medium, {u"Internationalisation"_s}, 14),
              PortalTextMeasure::widestWord(u"Internationalisation"_s, 14));
}

TEST(PortalTextMeasureTest, AChineseSentenceCountsByItsWords)
{
    const QString sentence = u"我们今天下午开会讨论项目"_s;
    const QList<WordBreaks::Range> words = WordBreaks::words(sentence);
    EXPECT_GT(words.size(), 2);
    EXPECT_LT(PortalTextMeasure::widestWord(sentence, 14),
              std::ceil(QFontMetricsF(PortalTextMeasure::font(14)).horizontalAdvance(sentence)));
    EXPECT_EQ(WordBreaks::words(u"Hello, world!"_s), (QList<WordBreaks::Range>{{0, 5}, {7, 5}}));
}

}
