#include "support/Snapshot.h"
#include "ui/hub/HubCard.h"
#include "ui/hub/HubCardTitle.h"
#include "ui/hub/HubField.h"
#include "ui/hub/HubKeyBadge.h"
#include "ui/hub/HubPageHeader.h"
#include "ui/hub/HubPillButton.h"
#include "ui/hub/HubSettingRow.h"
#include "ui/hub/HubSwitch.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/Hub.h"
#include "ui/type/FontLoader.h"

#include <QFontInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A page of the older design: the cream page colour behind its cards.
class HubPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Hub::cream().resolve(this)); }
};

const QString longTitle = u"Send the recording again to the transcription service and wait for the answer"_s;

TEST(HubKitTest, ButtonsTakeTheirSizeFontAndAtMostTwoLines)
{
    FontLoader::registerBundledFonts();
    const struct {
        HubPillButton::Kind kind;
        bool small;
        int height;
        double textSize;
        int weight;
    } cases[] = {
        {HubPillButton::Kind::primary, false, 36, 14, QFont::DemiBold},
        {HubPillButton::Kind::secondary, true, 32, 12, QFont::Medium},
        {HubPillButton::Kind::danger, false, 36, 14, QFont::Medium},
    };
    for (const auto& example : cases) {
        const HubPillButton button(u"Continue"_s, example.kind, example.small);
        EXPECT_EQ(button.sizeHint().height(), example.height);
        EXPECT_DOUBLE_EQ(button.titleFont().pointSizeF() * 96 / 72, example.textSize);
        EXPECT_EQ(button.titleFont().weight(), example.weight);
    }
    // Two lines of the title fit the least height; more are never shown.
    const HubPillButton wrapped(longTitle, HubPillButton::Kind::secondary);
    EXPECT_EQ(wrapped.heightForWidth(2000), 36);
    EXPECT_EQ(wrapped.heightForWidth(400), 36);
    EXPECT_EQ(wrapped.heightForWidth(60), 36) << "a third line is never shown";
}

TEST(HubKitTest, TheKeyboardPressesAButtonAndARowNamesItsControl)
{
    FontLoader::registerBundledFonts();
    HubPage page;
    auto* column = new QVBoxLayout(&page);
    auto* button = new HubPillButton(u"Continue"_s);
    auto* toggle = new HubSwitch(u"Learn from corrections"_s);
    column->addWidget(button);
    column->addWidget(new HubSettingRow(u"Learn from corrections"_s, u"Adds words you fix."_s, toggle));
    page.resize(400, 120);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    button->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }, 2000));

    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks.size(), 1);
    QTest::keyClick(&page, Qt::Key_Tab);
    EXPECT_TRUE(toggle->hasFocus());
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(toggle->accessibleName(), u"Learn from corrections"_s) << "the row's title names the control";

    button->setEnabled(false);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks.size(), 1) << "a disabled button does nothing";
}

TEST(HubKitTest, SmallPiecesKeepTheirSizes)
{
    FontLoader::registerBundledFonts();
    EXPECT_EQ(HubKeyBadge(u"fn"_s).sizeHint().height(), 38);
    EXPECT_EQ(HubKeyBadge(u"Right Option"_s).text(), u"Right Option"_s) << "shown as given";
    EXPECT_GE(HubField().sizeHint().height(), 36);
    const HubCardTitle plain(u"Learned words"_s);
    EXPECT_EQ(plain.subtitleText(), nullptr);
    const HubCardTitle emptySubtitle(u"Learned words"_s, QString());
    ASSERT_NE(emptySubtitle.subtitleText(), nullptr);
    EXPECT_GT(emptySubtitle.sizeHint().height(), plain.sizeHint().height()) << "an empty subtitle keeps its line";

    HubCard card;
    auto* child = new QWidget;
    child->setFixedSize(100, 40);
    card.content()->addWidget(child);
    card.resize(300, card.sizeHint().height());
    card.content()->activate();
    EXPECT_EQ(child->geometry().topLeft(), QPoint(20, 20));
    EXPECT_EQ(card.sizeHint().height(), 80);
}

TEST(HubKitTest, TheOlderPiecesInBothLooks)
{
    FontLoader::registerBundledFonts();
    HubPage page;
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(16, 12, 16, 12);
    column->addWidget(new HubPageHeader(u"Languages you speak"_s, u"Choose one or more."_s));
    auto* card = new HubCard;
    card->content()->addWidget(new HubCardTitle(u"Learned words"_s, u"Words you taught the app"_s));
    auto* toggle = new HubSwitch(u"Learn from corrections"_s);
    toggle->setChecked(true);
    card->content()->addWidget(new HubSettingRow(u"Learn from corrections"_s, u"Adds words you fix."_s, toggle));
    auto* field = new HubField;
    field->setText(u"Wingtip"_s);
    card->content()->addWidget(field);
    column->addWidget(card);
    auto* buttons = new QHBoxLayout;
    for (const auto kind : {HubPillButton::Kind::primary, HubPillButton::Kind::secondary, HubPillButton::Kind::ghost,
                            HubPillButton::Kind::danger})
        buttons->addWidget(new HubPillButton(u"Continue"_s, kind, kind == HubPillButton::Kind::secondary));
    auto* disabled = new HubPillButton(u"Later"_s, HubPillButton::Kind::secondary);
    disabled->setEnabled(false);
    buttons->addWidget(disabled);
    buttons->addWidget(new HubKeyBadge(u"fn"_s));
    buttons->addStretch();
    column->addLayout(buttons);
    page.resize(560, page.heightForWidth(560) > 0 ? page.heightForWidth(560) : 330);
    column->activate();
    for (const Appearance look : {Appearance::light, Appearance::dark}) {
        EXPECT_TRUE(Snapshot::matches(Snapshot::render(page, look), u"ui"_s,
                                      look == Appearance::light ? u"hub-kit-light"_s : u"hub-kit-dark"_s));
    }
}

}
