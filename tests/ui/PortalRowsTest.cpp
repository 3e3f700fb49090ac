#include "PortalTestPage.h"
#include "support/Snapshot.h"
#include "ui/controls/PortalGroupHeader.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalRow.h"
#include "ui/controls/PortalSwitch.h"
#include "ui/layout/PortalTextMeasure.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/FontLoader.h"

#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Page = PortalTestPage;

// Lays `row` out at `width` and says whether its control sits beside the text.
bool controlBeside(PortalRow& row, int width)
{
    row.layout()->setGeometry(QRect(0, 0, width, row.heightForWidth(width)));
    return row.control()->geometry().left() > 0;
}

TEST(PortalRowsTest, ARowStacksOnlyWhenItsTextColumnWouldMissItsLongestWord)
{
    FontLoader::registerBundledFonts();
    const QString longWord = u"Transcriptionservicesconfiguration"_s;
    PortalRow row(longWord, u"Shown under the title"_s, false, true, new PortalSwitch(u"Sounds"_s));
    const double minimum = row.minimumLeadingWidth();
    EXPECT_EQ(minimum, PortalTextMeasure::widestWord(longWord, 14, QFont::Medium));
    EXPECT_GT(minimum, PortalRow::minimumTextWidth);
    EXPECT_EQ(row.control()->accessibleName(), longWord) << "the row's title labels its control";

    const int control = row.control()->sizeHint().width();
    const int fits = int(std::ceil(minimum)) + 24 + control;
    EXPECT_TRUE(controlBeside(row, fits));
    EXPECT_FALSE(controlBeside(row, fits - 2));

    PortalRow shortTitle(u"Sounds"_s, {}, false, false, new PortalSwitch(u"Sounds"_s));
    EXPECT_EQ(shortTitle.minimumLeadingWidth(), PortalRow::minimumTextWidth) << "never below the floor";

    PortalRow stacked(u"Sounds"_s, {}, true, false, new PortalSwitch(u"Sounds"_s));
    EXPECT_FALSE(controlBeside(stacked, 900)) << "a stacked row stacks at every width";
}

TEST(PortalRowsTest, AGroupHeaderKeepsItsSpacingAboveAndItsRuleBelow)
{
    FontLoader::registerBundledFonts();
    PortalGroupHeader standard(u"Sound"_s, u"microphone"_s);
    EXPECT_EQ(standard.topSpacing(), 30);
    PortalGroupHeader tight(u"Sound"_s, u"microphone"_s, 0);
    EXPECT_EQ(standard.sizeHint().height() - tight.sizeHint().height(), 30);
    tight.resize(300, tight.sizeHint().height());
    EXPECT_EQ(tight.ruleRect().width(), 300);
    EXPECT_EQ(tight.height() - tight.ruleRect().bottom(), 4) << "four below the rule";
    EXPECT_EQ(tight.accessibleName(), u"Sound"_s);
}

TEST(PortalRowsTest, RowsAndGroupHeadersInBothLooks)
{
    FontLoader::registerBundledFonts();
    Page page;
    auto* column = new QVBoxLayout(&page);
    column->setSpacing(0);
    column->addWidget(new PortalGroupHeader(u"Dictation"_s, u"microphone"_s, 8));
    auto* on = new PortalSwitch(u"Play sounds"_s);
    on->setChecked(true);
    column->addWidget(
        new PortalRow(u"Play sounds"_s, u"A short sound when recording starts and stops."_s, false, true, on));
    column->addWidget(
        new PortalRow(u"Recording archive"_s, {}, false, false,
                      new PortalPill(u"Open folder"_s, PortalPill::Kind::soft, PortalControlSize::small)));
    column->addWidget(
        new PortalRow(u"Language"_s, u"The language you speak most."_s, true, true, new PortalPill(u"Choose"_s)));
    page.resize(420, page.heightForWidth(420) > 0 ? page.heightForWidth(420) : 330);
    column->activate();
    for (const Appearance look : {Appearance::light, Appearance::dark}) {
        EXPECT_TRUE(Snapshot::matches(Snapshot::render(page, look), u"ui"_s,
                                      look == Appearance::light ? u"rows-light"_s : u"rows-dark"_s));
    }
}

}
