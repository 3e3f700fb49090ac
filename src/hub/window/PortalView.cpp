#include "hub/window/PortalView.h"

#include "core/time/Clock.h"
#include "hub/pages/dictionary/DictionaryPortalPage.h"
#include "hub/pages/history/HistoryPortalPage.h"
#include "hub/pages/home/HomePortalPage.h"
#include "hub/rail/PortalControllerStatus.h"
#include "hub/rail/PortalRail.h"
#include "hub/settings/SettingsDialog.h"
#include "hub/window/MacHubWindow.h"
#include "hub/window/PortalModalStack.h"
#include "hub/window/PortalPopSurface.h"
#include "hub/window/PortalSettingsFocusReturn.h"
#include "hub/window/PortalToastCenter.h"
#include "hub/window/PortalTransition.h"
#include "navigation/UIState.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "ui/animation/ClockTween.h"
#include "ui/animation/MotionEntrance.h"
#include "ui/animation/MotionGhost.h"
#include "ui/controls/PortalToast.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/environment/PortalProbeTag.h"
#include "ui/environment/PortalSeededScroll.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Resources of a static library are registered by hand.
static void loadHubIcons()
{
    Q_INIT_RESOURCE(hub);
}

namespace {

// Lays the page column out at most pageMaxWidth wide, centred, with the
// page's side, top and bottom padding.
class PageColumn final : public QWidget {
public:
    explicit PageColumn(QWidget* page)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setSpacing(0);
        layout->addWidget(page);
        place(width());
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        place(event->size().width());
        QWidget::resizeEvent(event);
    }

private:
    void place(int width)
    {
        using namespace Portal::Metrics;
        const int side = int(std::max(pageSidePadding, (width - pageMaxWidth) / 2));
        layout()->setContentsMargins(side, int(pageTopOffset), side, int(pageBottomPadding));
    }
};

// The layer over the page while something covers it: the scrim takes every
// click outside the overlays and asks the stack to close the top one.
// The scrim's own opacity is painted here rather than through an effect, so
// the dialog and sheets on it fade on their own.
class ModalHost final : public QWidget {
public:
    std::function<void()> onScrim;

    using QWidget::QWidget;

    double scrimOpacity() const { return m_scrimOpacity; }
    void setScrimOpacity(double opacity)
    {
        if (opacity == m_scrimOpacity)
            return;
        m_scrimOpacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_scrimOpacity <= 0)
            return;
        QPainter painter(this);
        painter.setOpacity(m_scrimOpacity);
        painter.fillRect(rect(), Portal::color(Portal::Tokens::scrim).resolve(this));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (onScrim)
            onScrim();
    }

private:
    double m_scrimOpacity = 0;
};

}

PortalView::PortalView(HubContext context, PortalModalStack* modal, bool animate, std::optional<double> titleBarInset,
                       QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_animate(animate)
    , m_titleBarInset(titleBarInset)
    , m_modal(modal ? modal : new PortalModalStack(HubPage::home, this))
    , m_toasts(new PortalToastCenter(m_context.clock, this))
    , m_status(new PortalControllerStatus(m_context.controller, this))
    , m_focus(new PortalSettingsFocusReturn(this, this))
    , m_rail(new PortalRail(m_context, *m_status, this))
    , m_scroll(new QScrollArea(this))
    , m_modalHost(new ModalHost(this))
{
    static const bool loaded = (loadHubIcons(), true);
    Q_UNUSED(loaded);
    setObjectName(u"portal-view"_s);
    setMinimumSize(MacHubWindow::minimumSize.toSize());
    setFocusPolicy(Qt::StrongFocus);

    PortalEnvironment environment;
    environment.animates = animate;
    environment.clock = m_context.clock;
    QPointer<PortalToastCenter> toasts(m_toasts);
    environment.showToast = [toasts](const PortalToastMessage& message) {
        if (toasts)
            toasts->show(message, true);
    };
    PortalEnvironment::set(this, environment);

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);

    static_cast<ModalHost*>(m_modalHost)->onScrim = [this] { m_modal->requestCloseTop(PortalCloseReason::scrim); };
    m_modalHost->hide();

    m_factories.insert_or_assign(HubPage::home, [](const HubContext& context, QWidget* view) -> QWidget* {
        return new HomePortalPage(context, static_cast<PortalView*>(view)->readiness());
    });
    m_factories.insert_or_assign(HubPage::history, [](const HubContext& context, QWidget*) -> QWidget* {
        return new HistoryPortalPage(context);
    });
    m_factories.insert_or_assign(HubPage::dictionary, [](const HubContext& context, QWidget* view) -> QWidget* {
        return new DictionaryPortalPage(context, &static_cast<PortalView*>(view)->modal(),
                                        DictionaryPageOptions{}.seeded(PortalEnvironment::of(view).pageSeed));
    });

    m_settingsFactory = [this]() -> QWidget* { return new SettingsDialog(m_context, *m_modal); };

    // The stack learns whether a sign-in runs from the controller, held weakly.
    QPointer<DictationController> controller(m_context.controller);
    m_modal->accountChanging = [controller] { return controller && controller->accountChanging(); };
    m_modal->captureSettingsFocus = [this] { m_focus->capture(); };
    m_modal->restoreSettingsFocus = [this] { m_focus->restore(); };
    m_modal->discardSettingsFocus = [this] { m_focus->discard(); };

    connect(m_modal, &PortalModalStack::changed, this, &PortalView::modalChanged);
    connect(m_toasts, &PortalToastCenter::currentChanged, this, &PortalView::toastChanged);
    if (m_context.ui)
        connect(m_context.ui, &UIState::routeRequestChanged, this, &PortalView::applyRoute);
    if (m_context.settings)
        connect(m_context.settings, &Settings::triggerKeyChanged, m_rail, &PortalRail::refresh);

    m_rail->setReadiness(readiness());
    refreshReadiness();
    // A request made before the window existed is applied now, once.
    applyRoute();
    modalChanged();
}

PortalView::~PortalView()
{
    m_readinessTick.cancel();
}

void PortalView::setPageFactory(HubPage page, PageFactory factory)
{
    m_factories.insert_or_assign(page, std::move(factory));
    if (m_shownPage == page) {
        m_shownPage.reset();
        showPage(page);
    }
}

void PortalView::setSettingsDialogFactory(std::function<QWidget*()> factory)
{
    m_settingsFactory = std::move(factory);
}

void PortalView::setPageSeed(const PortalPageSeed& seed)
{
    // The rail and the page area carry copies of the window's environment.
    for (QWidget* holder : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_rail), static_cast<QWidget*>(m_scroll)}) {
        PortalEnvironment environment = PortalEnvironment::of(holder);
        environment.pageSeed = seed;
        PortalEnvironment::set(holder, environment);
    }
    PortalSeededScroll::apply(m_scroll, seed.pageScrollAnchor, seededScrollMargin);
    if (m_started && seed.toast)
        m_toasts->show(*seed.toast, false);
}

DictationReadiness PortalView::readiness() const
{
    return m_context.preview.readiness.value_or(m_liveReadiness);
}

QSizeF PortalView::dialogSize(const QSizeF& host)
{
    using namespace Portal::Metrics;
    return {std::max(std::min(host.width() - dialogHorizontalMargin, dialogWidth), 0.0),
            std::max(std::min(host.height() - dialogVerticalMargin, dialogHeight), 0.0)};
}

QSizeF PortalView::sheetMaximum(const QSizeF& host)
{
    using namespace Portal::Metrics;
    return {std::max(host.width() - 2 * sheetMargin, 0.0), std::max(host.height() - 2 * sheetMargin, 0.0)};
}

void PortalView::refreshReadiness()
{
    if (m_context.preview.readiness)
        return;
    const bool completedSetup = m_context.settings && m_context.settings->hasCompletedSetup();
    const DictationReadiness readiness = DictationReadinesses::evaluate(
        completedSetup, m_context.permissionsReady(), m_context.shortcutReady(), m_context.connectionConfigured());
    // Written only when it changes, so an unchanged readiness redraws nothing.
    if (readiness == m_liveReadiness)
        return;
    m_liveReadiness = readiness;
    m_rail->setReadiness(readiness);
    if (auto* home = qobject_cast<HomePortalPage*>(m_page))
        home->setReadiness(readiness);
}

void PortalView::scheduleReadinessTick()
{
    Clock& clock = m_context.liveOrTestClock();
    QPointer<PortalView> self(this);
    m_readinessTick = clock.schedule(1s, [self] {
        if (!self)
            return;
        self->refreshReadiness();
        self->scheduleReadinessTick();
    });
}

void PortalView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // A seeded toast is there from the first frame and stays.
    if (const auto& toast = PortalEnvironment::of(this).pageSeed.toast)
        m_toasts->show(*toast, false);
    refreshReadiness();
    if (!m_context.preview.readiness)
        scheduleReadinessTick();
}

void PortalView::applyRoute()
{
    if (m_context.ui && m_context.ui->routeRequest())
        m_context.ui->apply(*m_context.ui->routeRequest(), *m_modal);
}

void PortalView::modalChanged()
{
    const PortalNavigation& navigation = m_modal->navigation();
    // The dictionary's requested filter lasts until the user leaves that page.
    if (m_navigationPage == HubPage::dictionary && navigation.page != HubPage::dictionary && m_context.ui)
        m_context.ui->setDictionaryFilter(std::nullopt);
    m_navigationPage = navigation.page;

    const bool covered = navigation.isCovered();
    // The base layer is locked and hidden from assistive technologies while covered.
    for (QWidget* base : {static_cast<QWidget*>(m_rail), static_cast<QWidget*>(m_scroll)})
        base->setEnabled(!covered);
    // Before a new page is made, so it is laid out in the current environment.
    PortalEnvironment environment = PortalEnvironment::of(this);
    environment.modalCovered = covered;
    PortalEnvironment::set(m_rail, environment);
    PortalEnvironment::set(m_scroll, environment);
    showPage(navigation.page);
    m_rail->setPage(navigation.page);

    if (navigation.settingsOpen() && !m_settingsFrame) {
        auto* frame = new PortalPopSurface(Portal::Radius::dialog, m_modalHost);
        frame->setObjectName(u"settings-dialog"_s);
        if (m_settingsFactory)
            frame->setContent(m_settingsFactory());
        PortalProbeTag::attach(frame, u"settings-dialog"_s);
        m_settingsFrame = frame;
        enterOverlay(frame);
    } else if (!navigation.settingsOpen() && m_settingsFrame) {
        QWidget* closed = std::exchange(m_settingsFrame, nullptr);
        leaveOverlay(closed);
        closed->deleteLater();
    }
    const QStringList openSheets = navigation.sheetIDs();
    for (auto it = m_sheetSurfaces.begin(); it != m_sheetSurfaces.end();) {
        if (it.value() && openSheets.contains(it.key())) {
            ++it;
            continue;
        }
        // The surface itself goes with its content, which the stack releases.
        if (it.value())
            leaveOverlay(it.value());
        it = m_sheetSurfaces.erase(it);
    }
    setCovering(covered);
    layOutOverlays();
    alertChanged();
}

bool PortalView::animatesNow() const
{
    return m_animate && isVisible();
}

bool PortalView::reducesMotion() const
{
    return PortalEnvironment::of(this).reducesMotion();
}

Clock& PortalView::animationClock() const
{
    return PortalEnvironment::of(this).animationClock();
}

void PortalView::setCovering(bool covered)
{
    if (covered == m_covering)
        return;
    m_covering = covered;
    auto* host = static_cast<ModalHost*>(m_modalHost);
    host->setAttribute(Qt::WA_TransparentForMouseEvents, !covered);
    if (covered)
        host->show();
    if (!m_scrimFade)
        m_scrimFade = std::make_unique<ClockTween>(animationClock());
    const PortalTransition transition = PortalTransition::scrim(animatesNow(), reducesMotion());
    const double from = host->scrimOpacity();
    const double to = covered ? 1 : transition.hidden.opacity;
    QPointer<ModalHost> target(host);
    m_scrimFade->start(transition.animation, [target, from, to, covered](double progress) {
        if (!target)
            return;
        target->setScrimOpacity(from + (to - from) * progress);
        // Pictures of closed overlays still fading are children of the host.
        if (progress >= 1 && !covered) {
            for (QWidget* ghost : target->findChildren<MotionGhost*>(Qt::FindDirectChildrenOnly))
                ghost->deleteLater();
            target->hide();
        }
    });
}

void PortalView::enterOverlay(QWidget* surface)
{
    const PortalTransition transition = PortalTransition::overlay(animatesNow(), reducesMotion());
    MotionEntrance::start(surface, transition.animation, transition.hidden, animationClock());
}

void PortalView::leaveOverlay(QWidget* surface)
{
    const PortalTransition transition = PortalTransition::overlay(animatesNow(), reducesMotion());
    if (surface->isVisible())
        MotionGhost::leave(surface, m_modalHost, surface->geometry(), transition.animation, transition.hidden,
                           animationClock());
    surface->hide();
}

void PortalView::showPage(HubPage page)
{
    // The preferences page shows home, exactly as home does.
    if (page == HubPage::preferences)
        page = HubPage::home;
    if (m_shownPage == page)
        return;
    m_shownPage = page;
    // Every switch makes a new page, scrolled to the top.
    QWidget* made = nullptr;
    if (const auto found = m_factories.find(page); found != m_factories.end() && found->second)
        made = found->second(m_context, this);
    if (!made)
        made = new QWidget;
    m_page = made;
    auto* column = new PageColumn(made);
    column->setAutoFillBackground(false);
    const bool first = !std::exchange(m_pageShownOnce, true);
    const bool animates = animatesNow() && !first;
    QWidget* viewport = m_scroll->viewport();
    if (m_scroll->widget()) {
        // The old page goes at once; what was seen of it fades out as a
        // picture under the new one. Pictures of earlier switches are in it.
        const QList<MotionGhost*> earlier = viewport->findChildren<MotionGhost*>(Qt::FindDirectChildrenOnly);
        const PortalTransition leaving = PortalTransition::pageLeaving(animates, reducesMotion());
        if (auto* ghost = MotionGhost::leave(viewport, viewport, viewport->rect(), leaving.animation, leaving.hidden,
                                             animationClock()))
            ghost->lower();
        for (MotionGhost* ghost : earlier)
            ghost->deleteLater();
    }
    m_scroll->setWidget(column);
    // The scroll area fills what it is given; the view paints the background.
    column->setAutoFillBackground(false);
    m_scroll->verticalScrollBar()->setValue(0);
    PortalSeededScroll::apply(m_scroll, PortalEnvironment::of(m_scroll).pageSeed.pageScrollAnchor, seededScrollMargin);
    const PortalTransition entering = PortalTransition::pageEntering(animates, reducesMotion());
    MotionEntrance::start(column, entering.animation, entering.hidden, animationClock());
    emit pageShown(page);
}

void PortalView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutLayers();
}

void PortalView::layOutLayers()
{
    using namespace Portal::Metrics;
    const double inset = m_titleBarInset.value_or(0);
    m_rail->setTitleBarInset(inset);
    m_rail->setGeometry(int(railInset), int(railInset), int(railPanel), std::max(0, height() - 2 * int(railInset)));
    m_scroll->setGeometry(int(railColumn), int(inset), std::max(0, width() - int(railColumn)),
                          std::max(0, height() - int(inset)));
    m_modalHost->setGeometry(rect());
    layOutOverlays();
    toastChanged();
}

void PortalView::layOutOverlays()
{
    const QSizeF host = size();
    const PortalNavigation& navigation = m_modal->navigation();
    const auto top = navigation.top();
    if (m_settingsFrame) {
        const QSizeF dialog = dialogSize(host);
        m_settingsFrame->setGeometry(
            QRectF(QPointF((host.width() - dialog.width()) / 2, (host.height() - dialog.height()) / 2), dialog)
                .toRect());
        const bool isTop = top && top->isSettings();
        m_settingsFrame->setEnabled(isTop);
        m_settingsFrame->setAttribute(Qt::WA_TransparentForMouseEvents, !isTop);
        m_settingsFrame->show();
        m_settingsFrame->raise();
    }
    const QSizeF maximum = sheetMaximum(host);
    // Sheets stack above the dialog in their order; only the top one works.
    for (const PortalNavigation::Overlay& overlay : navigation.overlays) {
        if (!overlay.sheet)
            continue;
        QWidget* content = m_modal->sheets().value(*overlay.sheet);
        if (!content)
            continue;
        auto* surface = dynamic_cast<PortalPopSurface*>(content->parentWidget());
        bool made = false;
        if (!surface || surface->parentWidget() != m_modalHost) {
            surface = new PortalPopSurface(Portal::Radius::sheet, m_modalHost);
            surface->setObjectName(u"portal-sheet"_s);
            PortalProbeTag::attach(surface, u"portal-sheet"_s);
            surface->setContent(content);
            // The surface goes with its content when the stack releases it.
            connect(content, &QObject::destroyed, surface, &QObject::deleteLater);
            m_sheetSurfaces.insert(*overlay.sheet, surface);
            made = true;
        }
        const QSize ideal = content->sizeHint();
        const QSizeF size(std::min<double>(ideal.width(), maximum.width()),
                          std::min<double>(ideal.height(), maximum.height()));
        surface->setGeometry(
            QRectF(QPointF((host.width() - size.width()) / 2, (host.height() - size.height()) / 2), size).toRect());
        const bool isTop = top == overlay;
        surface->setEnabled(isTop);
        surface->setAttribute(Qt::WA_TransparentForMouseEvents, !isTop);
        surface->show();
        surface->raise();
        if (made)
            enterOverlay(surface);
    }
}

void PortalView::toastChanged()
{
    const auto& current = m_toasts->current();
    const PortalTransition transition = PortalTransition::toast(animatesNow(), reducesMotion());
    if (m_toastView && (!current || m_toastView->message().id != current->id)) {
        PortalToast* old = std::exchange(m_toastView, nullptr);
        if (old->isVisible())
            MotionGhost::leave(old, this, old->geometry(), transition.animation, transition.hidden, animationClock());
        old->hide();
        old->deleteLater();
    }
    if (current && !m_toastView) {
        m_toastView = new PortalToast(
            *current, [this] { m_toasts->dismiss(); }, this);
        m_toastView->setObjectName(u"portal-toast"_s);
        m_toastView->show();
        MotionEntrance::start(m_toastView, transition.animation, transition.hidden, animationClock());
    }
    if (m_toastView) {
        // Bottom centre of the whole window, above the scrim and any overlay.
        const QSize hint = m_toastView->sizeHint();
        m_toastView->setGeometry((width() - hint.width()) / 2,
                                 height() - int(Portal::Metrics::toastBottom) - hint.height(), hint.width(),
                                 hint.height());
        m_toastView->raise();
    }
}

void PortalView::alertChanged()
{
    const auto& alert = m_modal->alert();
    const std::optional<int> wanted = alert ? std::optional<int>(int(*alert)) : std::nullopt;
    if (wanted == m_alertShown)
        return;
    m_alertShown = wanted;
    if (m_alertBox) {
        QMessageBox* old = std::exchange(m_alertBox, nullptr);
        old->disconnect(this);
        old->close();
        old->deleteLater();
    }
    if (!alert)
        return;
    using Decision = PortalCloseGuard::Decision;
    auto* box = new QMessageBox(this);
    box->setObjectName(*alert == Decision::signInAlert ? u"sign-in-alert"_s : u"finish-edits-alert"_s);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    if (*alert == Decision::finishEditsAlert) {
        box->setText(L10n::show(PortalCloseGuard::finishEditsTitle));
        box->setInformativeText(L10n::show(PortalCloseGuard::finishEditsMessage));
        box->setStandardButtons(QMessageBox::Ok);
        // However the alert goes away, the refused move is forgotten.
        connect(box, &QMessageBox::finished, this, [this] {
            if (m_modal->alert() == PortalCloseGuard::Decision::finishEditsAlert)
                m_modal->dismissFinishEditsAlert();
        });
    } else {
        box->setText(L10n::show(PortalCloseGuard::signInTitle));
        box->setInformativeText(L10n::show(PortalCloseGuard::signInMessage));
        QPushButton* keep = box->addButton(L10n::show(PortalCloseGuard::keepSigningIn), QMessageBox::RejectRole);
        QPushButton* cancel
            = box->addButton(L10n::show(PortalCloseGuard::cancelSignInAndClose), QMessageBox::DestructiveRole);
        box->setDefaultButton(keep);
        box->setEscapeButton(keep);
        connect(box, &QMessageBox::finished, this, [this, box, cancel] {
            if (m_modal->alert() == PortalCloseGuard::Decision::signInAlert)
                m_modal->resolveSignInAlert(box->clickedButton() == cancel);
        });
    }
    m_alertBox = box;
    box->open();
}

void PortalView::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the top overlay; with nothing over the page it goes on
    // its ordinary way.
    if (event->key() == Qt::Key_Escape && m_modal->requestCloseTop(PortalCloseReason::escape)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PortalView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Portal::color(Portal::Tokens::bg).resolve(this));
}
