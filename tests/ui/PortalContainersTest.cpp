#include "support/Snapshot.h"
#include "ui/containers/PortalCard.h"
#include "ui/containers/PortalDotGrid.h"
#include "ui/containers/PortalPanel.h"
#include "ui/tokens/PortalColor.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

int dotsIn(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PortalDotGrid::paint(painter, size, Qt::black);
    painter.end();
    // Each dot's centre pixel is painted; count the centres of the grid cells.
    int dots = 0;
    for (int y = 4; y < size.height(); y += 8) {
        for (int x = 4; x < size.width(); x += 8)
            dots += qAlpha(image.pixel(x, y)) > 0;
    }
    return dots;
}

TEST(PortalContainersTest, TheDotGridPutsOneDotInEachWholeCell)
{
    EXPECT_EQ(dotsIn(QSize(4, 4)), 0);
    EXPECT_EQ(dotsIn(QSize(5, 5)), 1);
    EXPECT_EQ(dotsIn(QSize(24, 16)), 6);
}

// A page background in the look it is drawn in, as the main window paints it.
class Page : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Portal::color(Portal::Tokens::bg).resolve(this));
    }
};

TEST(PortalContainersTest, CardsAndPanelsDrawTheirSurfaceInBothLooks)
{
    Page page;
    page.resize(260, 200);
    auto* column = new QVBoxLayout(&page);
    auto* card = new PortalCard(&page);
    card->content()->addWidget(new QWidget);
    PortalCard::Options bordered;
    bordered.bordered = true;
    auto* edged = new PortalCard(bordered, &page);
    PortalPanel::Options textured;
    textured.dotGrid = true;
    auto* panel = new PortalPanel(textured, &page);
    for (QWidget* w : {static_cast<QWidget*>(card), static_cast<QWidget*>(edged), static_cast<QWidget*>(panel)}) {
        w->setMinimumHeight(50);
        column->addWidget(w);
    }
    column->activate();

    for (const Appearance look : {Appearance::light, Appearance::dark}) {
        const QImage image = Snapshot::render(page, look);
        const QPoint centre = card->geometry().center() * 2;
        EXPECT_EQ(QColor(image.pixel(centre)), Portal::color(Portal::Tokens::card).resolve(look));
        EXPECT_TRUE(Snapshot::matches(image, u"ui"_s,
                                      look == Appearance::light ? u"containers-light"_s : u"containers-dark"_s));
    }
}

}
