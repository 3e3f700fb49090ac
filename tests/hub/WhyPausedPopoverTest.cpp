// The learning card's "Why paused?" button opens the explanation as a note
// below itself, which closes on Escape and is gone once closed.
#include "hub/pages/home/WhyPausedPopover.h"
#include "hub/pages/home/HomeCards.h"

#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

WhyPausedPopover* openPopover()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* popover = qobject_cast<WhyPausedPopover*>(widget); popover && popover->isVisible())
            return popover;
    return nullptr;
}

}

TEST(WhyPausedPopoverTest, OpensBelowTheButtonAndClosesOnEscape)
{
    std::unique_ptr<QWidget> card(
        HomeCards::learningCard(HomeLearning::State{HomeLearning::State::Kind::paused, 0, {}}, {}));
    card->resize(560, card->sizeHint().height());
    card->show();
    auto* button = card->findChild<PortalPill*>(u"home-learning-why-paused"_s);
    ASSERT_TRUE(button);
    EXPECT_FALSE(openPopover());

    button->click();
    WhyPausedPopover* popover = openPopover();
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->text()->text(), HomeLearning::pausedExplanation);
    const QPoint buttonBottom = button->mapToGlobal(QPoint(button->width() / 2, button->height()));
    const QRect frame = popover->frameGeometry();
    EXPECT_TRUE(frame.left() < buttonBottom.x() && buttonBottom.x() < frame.right()) << "centred on the button";
    EXPECT_GE(popover->text()->mapToGlobal(QPoint(0, 0)).y(), buttonBottom.y()) << "the text opens below the button";

    QPointer<WhyPausedPopover> alive(popover);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(popover, &escape);
    EXPECT_FALSE(openPopover());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "closing it deletes it";
}
