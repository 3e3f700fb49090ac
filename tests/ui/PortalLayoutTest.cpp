#include "ui/layout/PortalAdaptiveRow.h"
#include "ui/layout/PortalBoundedHug.h"
#include "ui/layout/PortalFlowLayout.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

QList<QSizeF> sizes(std::initializer_list<QSizeF> list)
{
    return QList<QSizeF>(list);
}

TEST(PortalFlowLayoutTest, BreaksLinesWhereTheNextChildDoesNotFit)
{
    struct Case {
        const char* name;
        QList<QSizeF> children;
        std::optional<double> maxWidth;
        QList<QRectF> frames;
        QSizeF size;
    };
    const Case cases[] = {
        {"three in a width of 100",
         sizes({{40, 20}, {40, 20}, {40, 20}}),
         100.0,
         {{0, 0, 40, 20}, {46, 0, 40, 20}, {0, 26, 40, 20}},
         {86, 46}},
        {"a hair past the edge still fits",
         sizes({{40, 20}, {54.0005, 20}}),
         100.0,
         {{0, 0, 40, 20}, {46, 0, 54.0005, 20}},
         {100.0005, 20}},
        {"too wide gets a line of its own",
         sizes({{10, 10}, {150, 10}, {10, 10}}),
         100.0,
         {{0, 0, 10, 10}, {0, 16, 100, 10}, {0, 32, 10, 10}},
         {100, 42}},
        {"centred on the tallest of the line",
         sizes({{20, 10}, {20, 30}}),
         100.0,
         {{0, 10, 20, 10}, {26, 0, 20, 30}},
         {46, 30}},
        {"no maximum: one line",
         sizes({{40, 20}, {40, 20}, {40, 20}}),
         std::nullopt,
         {{0, 0, 40, 20}, {46, 0, 40, 20}, {92, 0, 40, 20}},
         {132, 20}},
        {"a negative maximum counts as zero", sizes({{40, 20}}), -5.0, {{0, 0, 0, 20}}, {0, 20}},
        {"nothing", {}, 100.0, {}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PortalFlowLayout::Arrangement arrangement = PortalFlowLayout::arrange(c.children, c.maxWidth, 6, 6);
        EXPECT_EQ(arrangement.frames, c.frames);
        EXPECT_EQ(arrangement.size, c.size);
    }
}

TEST(PortalFlowLayoutTest, AWidgetIsAsTallAsItsLinesAtItsWidth)
{
    QWidget host;
    auto* flow = new PortalFlowLayout(&host);
    QList<QWidget*> children;
    for (int i = 0; i < 3; ++i) {
        auto* child = new QWidget;
        child->setFixedSize(40, 20);
        flow->addWidget(child);
        children.append(child);
    }
    EXPECT_EQ(flow->heightForWidth(100), 46);
    EXPECT_EQ(flow->heightForWidth(200), 20);
    host.resize(100, 46);
    flow->activate();
    flow->setGeometry(QRect(0, 0, 100, 46));
    EXPECT_EQ(children[2]->geometry(), QRect(0, 26, 40, 20));
}

TEST(PortalAdaptiveRowTest, StaysSideBySideUntilTheTextColumnMissesItsMinimumByHalfAPixel)
{
    // width - gap - trailing = 200 - 24 - 56 = 120 against the minimum.
    struct Case {
        double minimum;
        bool sideBySide;
    };
    for (const Case& c :
         {Case{120, true}, Case{120.4, true}, Case{120.5, true}, Case{120.6, false}, Case{160, false}}) {
        SCOPED_TRACE(c.minimum);
        EXPECT_EQ(PortalAdaptiveRow::sideBySide(200, 56, 24, c.minimum), c.sideBySide);
    }
}

TEST(PortalAdaptiveRowTest, ArrangesSideBySideStackedOrAtIdealWidths)
{
    // A text column that wraps: 400 units of text, 20 high per line.
    const PortalAdaptiveRow::Child text{{400, 20},
                                        [](double width) { return 20 * std::ceil(400 / std::max(1.0, width)); }};
    const PortalAdaptiveRow::Child control{{60, 30}, {}};

    const auto wide = PortalAdaptiveRow::arrange(500.0, text, control, 24, 10, 120);
    EXPECT_TRUE(wide.sideBySide);
    EXPECT_EQ(wide.leading, QRectF(0, 0, 416, 20).translated(0, 5));
    EXPECT_EQ(wide.trailing, QRectF(440, 0, 60, 30));
    EXPECT_EQ(wide.size, QSizeF(500, 30));

    const auto narrow = PortalAdaptiveRow::arrange(150.0, text, control, 24, 10, 120);
    EXPECT_FALSE(narrow.sideBySide);
    EXPECT_EQ(narrow.leading, QRectF(0, 0, 150, 60));
    EXPECT_EQ(narrow.trailing, QRectF(0, 70, 60, 30));
    EXPECT_EQ(narrow.size, QSizeF(150, 100));

    const auto tiny = PortalAdaptiveRow::arrange(40.0, text, control, 24, 10, 120);
    EXPECT_EQ(tiny.trailing.width(), 40);

    const auto ideal = PortalAdaptiveRow::arrange(std::nullopt, text, control, 24, 10, 120);
    EXPECT_TRUE(ideal.sideBySide);
    EXPECT_EQ(ideal.size, QSizeF(484, 30));
    // Asked for its ideal size, a text column whose own width is below the minimum still stacks.
    const auto idealStacked = PortalAdaptiveRow::arrange(std::nullopt, text, control, 24, 10, 400.6);
    EXPECT_FALSE(idealStacked.sideBySide);
    EXPECT_EQ(idealStacked.size, QSizeF(484, 20 + 10 + 30));
}

TEST(PortalAdaptiveRowTest, PlacesNothingUnlessItHasExactlyTwoChildren)
{
    QWidget host;
    auto* row = new PortalAdaptiveRow(24, 10, 120, &host);
    auto* only = new QWidget;
    only->setGeometry(1, 2, 3, 4);
    row->addWidget(only);
    row->setGeometry(QRect(0, 0, 300, 50));
    EXPECT_EQ(only->geometry(), QRect(1, 2, 3, 4));
    EXPECT_EQ(row->heightForWidth(300), 0);

    auto* second = new QWidget;
    second->setFixedSize(40, 30);
    row->addWidget(second);
    row->setGeometry(QRect(0, 0, 300, 50));
    EXPECT_EQ(second->geometry(), QRect(260, 0, 40, 30));
}

TEST(PortalBoundedHugTest, HugsItsFirstChildUpToTheMaximum)
{
    const QSizeF maximum(400, 300);
    EXPECT_EQ(PortalBoundedHug::proposal(std::nullopt, std::nullopt, maximum), maximum)
        << "an open proposal measures at the maximum";
    EXPECT_EQ(PortalBoundedHug::proposal(250.0, 900.0, maximum), QSizeF(250, 300));
    EXPECT_EQ(PortalBoundedHug::size(QSizeF(120, 80), maximum), QSizeF(120, 80));
    EXPECT_EQ(PortalBoundedHug::size(QSizeF(500, 80), maximum), QSizeF(400, 80));

    QWidget host;
    auto* hug = new PortalBoundedHug(maximum, &host);
    EXPECT_EQ(hug->sizeHint(), QSize(0, 0)) << "no child, no room";
    auto* child = new QWidget;
    child->setFixedSize(120, 80);
    hug->addWidget(child);
    auto* second = new QWidget;
    second->setFixedSize(600, 600);
    hug->addWidget(second);
    EXPECT_EQ(hug->sizeHint(), QSize(120, 80)) << "only the first child is measured";
    hug->setGeometry(QRect(0, 0, 200, 100));
    EXPECT_LE((child->geometry().center() - QRect(0, 0, 200, 100).center()).manhattanLength(), 2)
        << "children sit in the middle";
    hug->setMaximum(QSizeF(100, 50));
    EXPECT_EQ(hug->sizeHint(), QSize(100, 50));
}

}
