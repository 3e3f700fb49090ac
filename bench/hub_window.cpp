// The main window's two figures: opening it to a drawn home page (aim under
// 150 ms) and switching to a history page of 500 dictations, drawn (aim
// under 50 ms). Off-screen at twice the logical resolution.
#include "history/History.h"
#include "hub/window/PortalView.h"
#include "navigation/UIState.h"
#include "product/Settings.h"
#include "ui/type/FontLoader.h"

#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

struct Stores {
    QTemporaryDir folder;
    VirtualClock clock;
    Settings settings{std::make_shared<InMemoryDefaults>()};
    std::unique_ptr<History> history;

    Stores()
    {
        FontLoader::registerBundledFonts();
        history = std::make_unique<History>(folder.filePath(u"history.json"_s));
        const QDateTime now(QDate(2026, 10, 14), QTime(12, 0), QTimeZone::systemTimeZone());
        for (int index = 499; index >= 0; --index) {
            HistoryItem item;
            item.id = u"item-%1"_s.arg(index);
            item.date = now.addSecs(-37 * 60 * qint64(index)).toUTC();
            item.text
                = u"Dictation %1 about the quarterly planning meeting, its owners and the follow-ups we agreed."_s.arg(
                    index);
            item.raw = item.text;
            item.mode = index % 3 == 0 ? u"translate→fr"_s : u"clean"_s;
            item.app = u"Notes"_s;
            history->append(item);
        }
        settings.setHasCompletedSetup(true);
    }
    ~Stores() { history->flush(); }

    HubContext context(UIState& ui)
    {
        HubContext context;
        context.settings = &settings;
        context.ui = &ui;
        context.history = history.get();
        context.clock = &clock;
        return context;
    }
};

void draw(QWidget& view, QImage& image)
{
    QPainter painter(&image);
    view.render(&painter);
}

QImage windowImage()
{
    QImage image(QSize(1040, 720) * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    return image;
}

void BM_OpenMainWindowToHome(benchmark::State& state)
{
    Stores stores;
    QImage image = windowImage();
    for (auto _ : state) {
        UIState ui;
        PortalView view(stores.context(ui), nullptr, false, 0.0);
        view.resize(1040, 720);
        draw(view, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_OpenMainWindowToHome)->Unit(benchmark::kMillisecond);

void BM_SwitchToHistoryOf500(benchmark::State& state)
{
    Stores stores;
    QImage image = windowImage();
    for (auto _ : state) {
        state.PauseTiming();
        UIState ui;
        auto view = std::make_unique<PortalView>(stores.context(ui), nullptr, false, 0.0);
        view->resize(1040, 720);
        draw(*view, image);
        state.ResumeTiming();
        ui.showPage(HubPage::history);
        draw(*view, image);
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SwitchToHistoryOf500)->Unit(benchmark::kMillisecond);

}
