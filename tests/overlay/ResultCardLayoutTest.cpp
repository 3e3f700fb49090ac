#include "overlay/views/ResultCardLayout.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ResultCardLayoutTest, WidthsHeightsAndFit)
{
    const QString short800(800, u'a');
    const QString long801(801, u'a');
    EXPECT_EQ(ResultCardLayout::compute(short800, {}, {}, false, {1440, 900}).contentWidth, 420);
    EXPECT_EQ(ResultCardLayout::compute(long801, {}, {}, false, {1440, 900}).contentWidth, 560);
    EXPECT_EQ(ResultCardLayout::compute(long801, {}, {}, false, {400, 900}).contentWidth, 336);
    EXPECT_EQ(ResultCardLayout::compute(long801, {}, {}, false, {60, 900}).contentWidth, 1);

    const auto plain = ResultCardLayout::compute(u"Short."_s, {}, {}, false, {1440, 900});
    EXPECT_EQ(plain.previewHeight, 52);
    EXPECT_FALSE(plain.showsScrollHint);
    EXPECT_EQ(plain.panelSize.height(), 84 + 52);

    QString sentence;
    for (int i = 0; i < 12; ++i)
        sentence += u"This sentence is here to make a long line of text. "_s;
    for (const QSizeF available : {QSizeF(480, 360), QSizeF(800, 500), QSizeF(1440, 800)}) {
        const auto layout = ResultCardLayout::compute(sentence.repeated(20), sentence, sentence, true, available);
        SCOPED_TRACE(available.width());
        EXPECT_LE(layout.panelSize.width(), available.width());
        EXPECT_LE(layout.panelSize.height(), available.height() - 24 + 0.5);
        EXPECT_GT(layout.previewHeight, 0);
        EXPECT_TRUE(layout.showsScrollHint);
        EXPECT_GE(layout.detailLineLimit, 1);
    }
    const auto low = ResultCardLayout::compute(sentence, sentence, sentence, true, {800, 200});
    EXPECT_EQ(low.detailLineLimit, 1);
    EXPECT_EQ(low.warningLineLimit, 1);
}

TEST(ResultCardLayoutTest, CacheMeasuresOncePerInputs)
{
    ResultCardLayout::forgetCached();
    const int before = ResultCardLayout::computations();
    ResultCardLayout::cached(u"text"_s, u"detail"_s, {}, false, {800, 600});
    ResultCardLayout::cached(u"text"_s, u"detail"_s, {}, false, {800, 600});
    EXPECT_EQ(ResultCardLayout::computations(), before + 1);
    ResultCardLayout::cached(u"text"_s, u"detail"_s, {}, false, {800, 500});
    EXPECT_EQ(ResultCardLayout::computations(), before + 2);
    ResultCardLayout::forgetCached();
    ResultCardLayout::cached(u"text"_s, u"detail"_s, {}, false, {800, 500});
    EXPECT_EQ(ResultCardLayout::computations(), before + 3);
}
