#include "hub/window/HubMainWindow.h"

#include "core/store/DefaultsStore.h"
#include "hub/window/MacHubWindow.h"
#include "hub/window/PortalView.h"
#include "navigation/UIState.h"
#include "product/SharedProduct.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QJsonArray>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString frameKey = u"NSWindow Frame "_s + MacHubWindow::autosaveName;

QList<QRectF> visibleFrames()
{
    QList<QRectF> frames;
    for (const QScreen* screen : QGuiApplication::screens())
        frames.append(screen->availableGeometry());
    return frames;
}

QRectF mainFrame(const QRectF& fallback)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    const auto frames = visibleFrames();
    return frames.isEmpty() ? fallback : frames.first();
}

}

HubMainWindow::HubMainWindow(HubContext context, PortalModalStack* modal, std::shared_ptr<DefaultsStore> frames,
                             QWidget* parent)
    : QWidget(parent)
    , m_frames(std::move(frames))
{
    setWindowTitle(SharedProduct::name);
    setObjectName(u"main-window"_s);
    setMinimumSize(MacHubWindow::minimumSize.toSize());
    UIState* ui = context.ui;
    m_view = new PortalView(std::move(context), modal, true, std::nullopt, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    if (ui) {
        for (HubPage page : HubPages::railPages) {
            const auto digit = HubPages::shortcutDigit(page);
            auto* shortcut = new QShortcut(QKeySequence(u"Ctrl+"_s + *digit), this);
            connect(shortcut, &QShortcut::activated, this,
                    [ui, page] { ui->showPage(page, PortalCloseReason::pageShortcut); });
        }
        auto* settings = new QShortcut(QKeySequence(u"Ctrl+,"_s), this);
        connect(settings, &QShortcut::activated, this, [ui] { ui->openSettings(std::nullopt); });
    }
    restoreFrame();
    m_view->setFocus();
}

HubMainWindow::~HubMainWindow() = default;

std::optional<QRectF> HubMainWindow::savedFrame(const DefaultsStore& frames)
{
    const auto stored = frames.object(frameKey);
    if (!stored || !stored->isArray())
        return std::nullopt;
    const QJsonArray values = stored->toArray();
    if (values.size() != 4)
        return std::nullopt;
    for (const QJsonValue& value : values) {
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            return std::nullopt;
    }
    const QRectF frame(values[0].toDouble(), values[1].toDouble(), values[2].toDouble(), values[3].toDouble());
    if (frame.width() <= 0 || frame.height() <= 0)
        return std::nullopt;
    return frame;
}

void HubMainWindow::restoreFrame()
{
    const QRectF main = mainFrame(QRectF(QPointF(0, 0), MacHubWindow::defaultSize));
    std::optional<QRectF> frame = m_frames ? savedFrame(*m_frames) : std::nullopt;
    setGeometry(
        MacHubWindow::clamped(frame.value_or(MacHubWindow::initialFrame(main)), visibleFrames(), main).toAlignedRect());
}

void HubMainWindow::clampToScreens()
{
    const QRectF current = geometry();
    const QRectF clamped = MacHubWindow::clamped(current, visibleFrames(), mainFrame(current));
    // Set only when it differs, so an unchanged frame causes no relayout.
    if (clamped.toAlignedRect() != geometry())
        setGeometry(clamped.toAlignedRect());
}

void HubMainWindow::present()
{
    clampToScreens();
    show();
    raise();
    activateWindow();
}

void HubMainWindow::saveFrame()
{
    if (!m_frames)
        return;
    const QRect frame = geometry();
    m_frames->set(frameKey, QJsonArray{frame.x(), frame.y(), frame.width(), frame.height()});
}

void HubMainWindow::closeEvent(QCloseEvent* event)
{
    saveFrame();
    // The window only hides: the application keeps running in the tray and
    // the navigation survives until it comes back.
    hide();
    event->ignore();
    emit closed();
}
