#include "overlay/commands/OverlaySelfTest.h"

#include "overlay/model/OverlayModel.h"
#include "overlay/panel/OverlayHostingView.h"
#include "overlay/panel/OverlayPanel.h"
#include "overlay/panel/OverlayPresenter.h"
#include "overlay/views/OverlayView.h"
#include "product/PendingDeliveryHint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <cstdio>

namespace {

void printLine(const QString& line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void pump(int milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

QString sizeText(const QSize& size)
{
    return QString::number(size.width()) + u'×' + QString::number(size.height());
}

// Lower-cased letters and digits only, so spacing and punctuation don't matter.
QString squeeze(const QString& text)
{
    QString out;
    for (const QChar c : text.toLower()) {
        if (c.isLetterOrNumber())
            out.append(c);
    }
    return out;
}

bool onSomeScreen(const QRect& frame)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(frame))
            return true;
    }
    return false;
}

bool sizingAndFocus(OverlayPanel& panel, OverlayModel& model)
{
    model.setShowHandle(true);
    model.setState(OverlayState::listening());
    model.setTargetLanguage(QStringLiteral("English"));
    panel.present();
    pump(600);
    const QSize listening = panel.targetFrame().value_or(QRect()).size();
    model.setTranslating(true);
    pump(600);
    const QSize translating = panel.targetFrame().value_or(QRect()).size();
    model.setState(OverlayState::cleaning());
    pump(400);
    const QSize cleaning = panel.targetFrame().value_or(QRect()).size();
    model.setState(
        OverlayState::result(QStringLiteral("This is a test of the dictation system，然后我们看看中文行不行。")));
    pump(500);
    const QSize card = panel.targetFrame().value_or(QRect()).size();
    panel.activateWindow();
    pump(200);
    const bool accepted = panel.canBecomeKey() && panel.isActiveWindow();
    printLine(QStringLiteral("PREVIEW FOCUS RESULT: accepted=")
              + (accepted ? QStringLiteral("true") : QStringLiteral("false")));
    model.setState(OverlayState::listening());
    panel.present();
    pump(100);
    const bool released = !panel.canBecomeKey() && !panel.isActiveWindow();
    printLine(QStringLiteral("RECORDING FOCUS RESULT: released=")
              + (released ? QStringLiteral("true") : QStringLiteral("false")));
    printLine(QStringLiteral("listening: ") + sizeText(listening) + QStringLiteral("  translating: ")
              + sizeText(translating) + QStringLiteral("  cleaning: ") + sizeText(cleaning) + QStringLiteral("  card: ")
              + sizeText(card));
    printLine(QStringLiteral("preview accepts focus: ") + (accepted ? QStringLiteral("true") : QStringLiteral("false"))
              + QStringLiteral("; recording releases focus: ")
              + (released ? QStringLiteral("true") : QStringLiteral("false")));
    return listening.width() + 10 < translating.width() && translating.width() < card.width() && accepted && released;
}

bool pendingHint(OverlayPanel& panel, OverlayModel& model)
{
    bool passed = true;
    auto check = [&passed](const QString& name, bool ok, const QString& detail) {
        QString line = QStringLiteral("PENDING ") + (ok ? QStringLiteral("PASS") : QStringLiteral("FAIL"))
            + QStringLiteral(": ") + name;
        if (!ok && !detail.isEmpty())
            line += QStringLiteral(" — ") + detail;
        printLine(line);
        passed = passed && ok;
    };
    const QString detail = model.statusDetail();
    const bool translating = model.translating();
    model.setTranslating(false);
    model.setState(OverlayState::cleaning());
    model.setStatusDetail(QString());
    panel.present();
    pump(400);
    const int base = panel.targetFrame().value_or(QRect()).width();
    auto recognised = [&panel] { return panel.host()->rootView()->visibleText(); };
    for (const QString& name :
         {QStringLiteral("Mail"), QStringLiteral("Synthetic chat"), QStringLiteral("Microsoft Outlook")}) {
        const QString hint = PendingDeliveryHint::text(name);
        model.setStatusDetail(hint);
        pump(400);
        const QString seen = recognised();
        check(QStringLiteral("processing bar shows \"") + hint + QStringLiteral("\" in full"),
              squeeze(seen).contains(squeeze(hint)), QStringLiteral("recognized: ") + seen);
        const QRect frame = panel.targetFrame().value_or(QRect());
        check(
            QStringLiteral("bar for ") + name + QStringLiteral(" widens to its content and stays on a visible display"),
            frame.width() > base && onSomeScreen(frame), QStringLiteral("width %1 vs %2").arg(frame.width()).arg(base));
    }
    model.setStatusDetail(PendingDeliveryHint::text(
        QStringLiteral("Synthetic Application With An Unusually Long Descriptive Name For Layout")));
    pump(400);
    const QString seen = squeeze(recognised());
    check(QStringLiteral("an over-long app name keeps the start and the end of the hint"),
          seen.contains(squeeze(QStringLiteral("Will type into")))
              && seen.contains(squeeze(QStringLiteral("when you return"))),
          seen);
    const int width = panel.targetFrame().value_or(QRect()).width();
    check(QStringLiteral("an over-long app name does not grow the bar past the detail cap"),
          width <= base + OverlayModel::statusDetailMaxWidth + 16, QStringLiteral("width %1").arg(width));
    model.setStatusDetail(detail);
    model.setTranslating(translating);
    return passed;
}

bool visibilityRecovery(OverlayPanel& panel)
{
    panel.present();
    pump(300);
    panel.hide(); // as if the desktop had dropped it
    pump(2500);
    const bool recovered = panel.isVisible();
    printLine(QStringLiteral("VISIBILITY ") + (recovered ? QStringLiteral("PASS") : QStringLiteral("FAIL"))
              + QStringLiteral(": a hidden bar is shown again"));
    return recovered;
}

bool spaceReplacement()
{
    OverlayModel model;
    model.setState(OverlayState::listening());
    bool offDesktop = true;
    OverlayPresenter presenter(model, [&offDesktop](OverlayPanel&) { return !offDesktop; });
    OverlayPanel* first = &presenter.panel();
    presenter.present();
    pump(300);
    offDesktop = false;
    const bool replaced = &presenter.panel() != first && presenter.replacements() == 1 && presenter.panel().isVisible();
    presenter.dismiss();
    pump(200);
    printLine(QStringLiteral("SPACE ") + (replaced ? QStringLiteral("PASS") : QStringLiteral("FAIL"))
              + QStringLiteral(": a bar off the current desktop gets a new window"));
    return replaced;
}

}

namespace OverlaySelfTest {

bool run(const QStringList&)
{
    OverlayModel model;
    OverlayPanel panel(model);
    const bool sizing = sizingAndFocus(panel, model);
    const bool hint = pendingHint(panel, model);
    const bool visibility = visibilityRecovery(panel);
    panel.dismiss(false);
    const bool space = spaceReplacement();
    if (sizing && hint && visibility && space) {
        printLine(QStringLiteral("OVERLAY OK: sizing, focus, visibility recovery, desktop replacement and "
                                 "pending-delivery hint passed"));
        return true;
    }
    printLine(QStringLiteral("OVERLAY FAIL: sizing, focus, visibility recovery, desktop replacement or "
                             "pending-delivery hint failed"));
    return false;
}

}
