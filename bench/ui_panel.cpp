// Laying out and painting a page-sized panel of 50 mixed shared controls
// off-screen at twice the logical resolution, the work a page does when the
// window is resized: the figure to stay under is 8 ms.
#include "ui/containers/PortalPanel.h"
#include "ui/controls/BigKeyCap.h"
#include "ui/controls/ExpandingSearch.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/KeyCaps.h"
#include "ui/controls/PillSegmented.h"
#include "ui/controls/PillSelect.h"
#include "ui/controls/PortalBanner.h"
#include "ui/controls/PortalGroupHeader.h"
#include "ui/controls/PortalLink.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalRow.h"
#include "ui/controls/PortalSwitch.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/FontLoader.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int pageWidth = 1080;
constexpr double scale = 2;

// A page paints its whole background, so Qt need not fill it first.
class Page : public QWidget {
public:
    Page() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Portal::color(Portal::Tokens::bg).resolve(this));
    }
};

// Fifty controls in ten groups, in two columns as on a wide page: a group
// header, a setting row with a switch, one with a select, a banner or a
// segmented control, and a line of a pill, a link, an icon button and key caps
// (the line counted as one).
std::unique_ptr<QWidget> makePanel()
{
    auto page = std::make_unique<Page>();
    PortalEnvironment still;
    still.animates = false;
    PortalEnvironment::set(page.get(), still);
    auto* columns = new QHBoxLayout(page.get());
    QVBoxLayout* column = nullptr;
    for (int group = 0; group < 10; ++group) {
        if (group % 5 == 0) {
            if (column)
                column->addStretch();
            column = new QVBoxLayout;
            columns->addLayout(column, 1);
        }
        const QString n = QString::number(group);
        column->addWidget(new PortalGroupHeader(QStringLiteral("Group ") + n, QStringLiteral("gear")));
        auto* toggle = new PortalSwitch(QStringLiteral("Play sounds"));
        column->addWidget(new PortalRow(QStringLiteral("Play sounds"),
                                        QStringLiteral("A short sound when recording starts and stops."), false, true,
                                        toggle));
        column->addWidget(
            new PortalRow(QStringLiteral("Language"), {}, false, true,
                          new PillSelect(QStringLiteral("Language"),
                                         {{1, QStringLiteral("English")}, {2, QStringLiteral("German")}}, 1)));
        if (group % 2 == 0) {
            column->addWidget(new PortalBanner(
                PortalBanner::Style::attention,
                {{},
                 QStringLiteral("Microphone unavailable"),
                 {QStringLiteral("Check the input device in the settings.")}},
                {new PortalPill(QStringLiteral("Try again"), PortalPill::Kind::soft, PortalControlSize::small)}));
        } else {
            column->addWidget(new PillSegmented(
                {{1, QStringLiteral("All"), 1234}, {2, QStringLiteral("Kept")}, {3, QStringLiteral("Edited")}}, 1));
        }
        auto* buttons = new QWidget;
        auto* line = new QHBoxLayout(buttons);
        line->addWidget(new PortalPill(QStringLiteral("Save"), PortalPill::Kind::green));
        line->addWidget(new PortalLink(QStringLiteral("Show all")));
        line->addWidget(new IconButton(QStringLiteral("copy"), QStringLiteral("Copy")));
        line->addWidget(new KeyCaps({QStringLiteral("Ctrl"), QStringLiteral("K")}, QStringLiteral("+")));
        line->addStretch();
        column->addWidget(buttons);
    }
    column->addStretch();
    return page;
}

void layOutAndPaint(QWidget& page, int width, QImage& image)
{
    page.resize(width, page.heightForWidth(width));
    page.layout()->invalidate();
    page.layout()->activate();
    // The page paints its whole background: no fill first.
    QPainter painter(&image);
    page.render(&painter);
}

QImage pageImage(const QWidget& page)
{
    QImage image(QSize(pageWidth, std::max(1, page.heightForWidth(pageWidth))) * scale,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    return image;
}

// The panel relaid at a width that changes every time (as while the window
// is resized), then painted.
void BM_PanelLayoutAndPaint(benchmark::State& state)
{
    FontLoader::registerBundledFonts();
    const auto page = makePanel();
    QImage image = pageImage(*page);
    int step = 0;
    for (auto _ : state) {
        layOutAndPaint(*page, pageWidth - (step++ % 2) * 20, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PanelLayoutAndPaint)->Unit(benchmark::kMillisecond);

// Layout alone, to tell it from painting.
void BM_PanelLayout(benchmark::State& state)
{
    FontLoader::registerBundledFonts();
    const auto page = makePanel();
    int step = 0;
    for (auto _ : state) {
        const int width = pageWidth - (step++ % 2) * 20;
        page->resize(width, page->heightForWidth(width));
        page->layout()->invalidate();
        page->layout()->activate();
    }
    state.counters["height"] = page->height();
}
BENCHMARK(BM_PanelLayout)->Unit(benchmark::kMillisecond);

// The same with the panel built first, as when a page opens.
void BM_PanelBuildLayoutAndPaint(benchmark::State& state)
{
    FontLoader::registerBundledFonts();
    QImage image = pageImage(*makePanel());
    for (auto _ : state) {
        const auto page = makePanel();
        layOutAndPaint(*page, pageWidth, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PanelBuildLayoutAndPaint)->Unit(benchmark::kMillisecond);

}
