#include "overlay/panel/OverlayPrewarm.h"

#include "overlay/chrome/OverlayGlow.h"
#include "overlay/model/OverlayModel.h"
#include "overlay/panel/OverlayHostingView.h"
#include "overlay/views/OverlayView.h"
#include "overlay/views/ResultTranscriptScrollView.h"
#include "product/PendingDeliveryHint.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
bool& scheduled()
{
    static bool value = false;
    return value;
}
}

namespace OverlayPrewarm {

bool done()
{
    return scheduled();
}

void scheduleOnce()
{
    if (scheduled())
        return;
    scheduled() = true;
    QTimer::singleShot(0, qApp, [] { run(); });
}

void run()
{
    OverlayModel model;
    OverlayHostingView host(new OverlayView(model, false));
    auto pass = [&host] { host.resize(host.fittingSize()); };
    QString sample;
    for (int i = 0; i < 12; ++i)
        sample += QStringLiteral(
            "Synthetic transcript for warming the text layout, with English and 中文 and numbers 12345. ");
    model.setState(OverlayState::listening());
    model.setElapsedSeconds(65);
    pass();
    model.setStatusDetail(PendingDeliveryHint::text(QStringLiteral("Synthetic Editor")));
    pass();
    model.setTranslating(true);
    model.setQuickTargets(
        {TranslationLanguage::find(QStringLiteral("gl")), TranslationLanguage::find(QStringLiteral("eu"))});
    model.setTargetCode(QStringLiteral("fr"));
    model.setTargetLanguage(QStringLiteral("Français"));
    pass();
    model.setShowPreview(true);
    model.setText(sample);
    pass();
    model.setShowPreview(false);
    model.setText(QString());
    model.setQuickTargets({});
    model.setStatusDetail(QString());
    pass();
    for (const OverlayState& state :
         {OverlayState::transcribing(), OverlayState::cleaning(), OverlayState::success(),
          OverlayState::notice(QStringLiteral("Prewarm notice")), OverlayState::learned(QStringLiteral("Prewarm"))}) {
        model.setState(state);
        pass();
    }
    model.setTranslating(false);
    model.setCanRetry(true);
    model.setState(OverlayState::error(
        QStringLiteral("Recording saved"),
        QStringLiteral("Synthetic error card text for warming the layout, long enough to wrap onto a second line.")));
    pass();
    model.setStatusDetail(QStringLiteral("No text field is selected. Copy your text and paste it where you want."));
    model.setResultWarning(QStringLiteral("Synthetic warning for warming the layout."));
    model.setState(OverlayState::result(sample));
    pass();
    model.setState(OverlayState::idle());
    model.setCanRetry(false);
    model.setStatusDetail(QString());
    model.setResultWarning(QString());
    pass();
    OverlayGlow::image(OverlayChromeStyle::rgba(OverlayModel::blue()));
    OverlayGlow::image(OverlayChromeStyle::rgba(OverlayModel::teal()));
}

}
