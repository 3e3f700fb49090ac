// The overlay's drawing costs: one waveform frame (27 bars through the fading
// mask), one full repaint of the listening bar at 2x, and the delay from a new
// partial text on the live model to the bar showing it (fit pass included).
#include "core/time/VirtualClock.h"
#include "overlay/model/OverlayModel.h"
#include "overlay/panel/OverlayCommitCoupler.h"
#include "overlay/panel/OverlayHostingView.h"
#include "overlay/panel/OverlayPanel.h"
#include "overlay/views/OverlayText.h"
#include "overlay/views/OverlayView.h"
#include "overlay/waveform/WaveformLayerView.h"

#include <QPainter>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

QImage canvas(const QSize& size)
{
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    return image;
}

void BM_WaveformFrame(benchmark::State& state)
{
    VirtualClock clock;
    WaveformLayerView view(clock);
    view.resize(110, 24);
    QList<double> levels(27);
    QImage image = canvas(view.size());
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 27; ++i)
            levels[i] = double((i * 7 + n) % 10) / 10;
        ++n;
        view.waveformDidUpdate(levels, true, true);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view.paintAt(painter, clock.uptime());
    }
}
BENCHMARK(BM_WaveformFrame)->Unit(benchmark::kMicrosecond);

void BM_OverlayRepaint(benchmark::State& state)
{
    OverlayModel model;
    model.setState(OverlayState::listening());
    model.setStatusDetail(u"Will type into Synthetic Editor when you return"_s);
    OverlayView view(model);
    view.resize(view.sizeHint());
    QImage image = canvas(view.size());
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}
BENCHMARK(BM_OverlayRepaint)->Unit(benchmark::kMicrosecond);

void BM_PartialTextToBar(benchmark::State& state)
{
    OverlayPanel::placementOverride() = QRectF(0, 0, 1440, 900);
    OverlayModel model;
    model.setState(OverlayState::cleaning());
    model.setShowPreview(true);
    OverlayPanel panel(model);
    panel.present(false);
    QCoreApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        const QString partial = u"partial words number "_s + QString::number(n++);
        model.setText(partial);
        // The pass and the view's rebuild run as the loop turns.
        while (true) {
            QCoreApplication::processEvents();
            QWidget* content = panel.host()->rootView()->content();
            auto* preview = content ? content->findChild<OverlayText*>(u"preview"_s) : nullptr;
            if (preview && preview->text() == partial)
                break;
        }
        // Replaced bars are deleted when the loop turns; a benchmark has no running loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    OverlayPanel::placementOverride().reset();
}
BENCHMARK(BM_PartialTextToBar)->Unit(benchmark::kMicrosecond);

}
