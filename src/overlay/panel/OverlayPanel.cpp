#include "overlay/panel/OverlayPanel.h"

#include "core/time/LiveClock.h"
#include "overlay/chrome/OverlayMotion.h"
#include "overlay/layers/LayerPainter.h"
#include "overlay/model/OverlayCounters.h"
#include "overlay/model/OverlayModel.h"
#include "overlay/panel/OverlayCommitCoupler.h"
#include "overlay/panel/OverlayHostingView.h"
#include "overlay/panel/OverlayPrewarm.h"
#include "overlay/views/OverlayView.h"
#include "overlay/views/ResultCardLayout.h"
#include "platform/DesktopWindows.h"
#include "ui/environment/DesktopMotion.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace {

using Kind = OverlayChromeStyle::Kind;
const QString crossfadeKey = QStringLiteral("overlay-crossfade");
const QString fadeKey = QStringLiteral("overlay-fade");

// The four crossfade curves: values, key times and the curves between them.
struct Curve {
    std::vector<LayerValue> values;
    std::vector<double> keyTimes;
    std::vector<TimingFunction> timings;
};
enum CurveName { gluedIn, gluedOut, kindIn, kindOut };
Curve curve(int name)
{
    const auto easeOut = TimingFunction::easeOut();
    const auto easeIn = TimingFunction::easeIn();
    const auto linear = TimingFunction::linear();
    switch (name) {
    case gluedIn:
        return {{0.0, 1.0, 1.0}, {0, 0.12, 1}, {easeOut, linear}};
    case gluedOut:
        return {{1.0, 1.0, 0.0, 0.0}, {0, 0.02, 0.2, 1}, {linear, easeIn, linear}};
    case kindIn:
        return {{0.0, 0.0, 1.0, 1.0}, {0, 0.25, 0.65, 1}, {linear, easeOut, linear}};
    default:
        return {{1.0, 0.0, 0.0}, {0, 0.25, 1}, {easeOut, linear}};
    }
}

bool isCardState(const OverlayModel& model)
{
    return model.state().isCard();
}

QRectF insetRect(const QRectF& rect, double inset)
{
    return rect.adjusted(inset, inset, -inset, -inset);
}

double radiusOf(const OverlayChromeStyle& style, const QRectF& rect)
{
    return style.cornerRadius ? *style.cornerRadius : std::max(0.0, rect.height() / 2);
}

}

// The panel's content: the outline below, the panes above. While the outline
// or the panes animate, the panes are parked out of sight and drawn here from
// images, clipped by the outline's mask.
class OverlayPanel::Container : public QWidget {
public:
    Container(OverlayPanel& panel)
        : QWidget(&panel)
        , m_panel(panel)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Clock::Duration now = m_panel.now();
        m_panel.paintFrame(painter, now, m_panel.animating(now));
    }

private:
    OverlayPanel& m_panel;
};

std::optional<QRectF>& OverlayPanel::placementOverride()
{
    static std::optional<QRectF> value;
    return value;
}

OverlayPanel::LearnedPlacement& OverlayPanel::learnedPlacement()
{
    static LearnedPlacement placement;
    return placement;
}

std::optional<bool>& OverlayPanel::reduceMotionOverride()
{
    static std::optional<bool> value;
    return value;
}

OverlayPanel::OverlayPanel(OverlayModel& model, Clock* clock)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint)
    , m_model(model)
    , m_clock(clock ? *clock : LiveClock::shared())
    , m_frames(m_clock, [this](Clock::Duration now) {
        const bool more = animating(now);
        m_root.prune(now);
        m_slider.prune(now);
        m_mask.prune(now);
        for (Pane& each : m_panes)
            each.host->layer().prune(now);
        if (!more && m_sliderView)
            m_sliderView->move(0, 0);
        m_container->update();
        return more;
    })
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11NetWmWindowTypeUtility);
    spaceCheck = [](OverlayPanel& panel) {
        return !panel.isVisible() || DesktopWindows::shared().isOnCurrentDesktop(panel.winId());
    };
    m_container = new Container(*this);
    m_container->setGeometry(0, 0, 52, 18);
    m_sliderView = new QWidget(m_container);
    m_sliderView->setAttribute(Qt::WA_TranslucentBackground);
    m_root.addSublayer(&m_chrome.shape());
    m_mask.anchorPoint = QPointF(0.5, 0.5);
    m_mask.backgroundColor = Qt::black;
    for (int i = 0; i < 2; ++i) {
        Pane& each = m_panes[std::size_t(i)];
        each.display = OverlayModel::displaying(model);
        if (i == 0)
            each.display->adopt(model);
        else
            each.display->setShowHandle(false);
        each.host = new OverlayHostingView(new OverlayView(*each.display, false, nullptr, &m_clock), m_sliderView);
        each.host->onLayout = [this, host = each.host] {
            if (!m_fitting && host == pane().host)
                m_verifyShown = true;
        };
    }
    spare().host->hide();
    spare().host->setPassive(true);
    resize(52, 18);
    chooseAnchorScreen();
    updateAvailableSize();
    connect(&model, &OverlayModel::stateChanged, this, [this] {
        if (isVisible())
            applyFocusPolicy();
    });
    connect(&model, &OverlayModel::changed, this, [this] {
        m_needsFit = true;
        OverlayCommitCoupler::shared().requestPass();
    });
    OverlayCommitCoupler::shared().registerPanel(this);
    // A display that comes, goes or changes re-places the shown bar.
    auto screensChanged = [this] {
        m_visibilityAttempts = 0;
        scheduleRefreshes();
    };
    connect(qApp, &QGuiApplication::screenAdded, this, screensChanged);
    connect(qApp, &QGuiApplication::screenRemoved, this, screensChanged);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, screensChanged);
    OverlayPrewarm::scheduleOnce();
}

OverlayPanel::~OverlayPanel()
{
    OverlayCommitCoupler::shared().unregisterPanel(this);
}

bool OverlayPanel::motionReduced() const
{
    return reduceMotionOverride().value_or(DesktopMotion::shared().reduced());
}

void OverlayPanel::chooseAnchorScreen()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    m_anchorScreen = screen;
}

std::optional<QRectF> OverlayPanel::visibleRect() const
{
    if (placementOverride())
        return placementOverride();
    QScreen* screen = m_anchorScreen ? m_anchorScreen.data() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return QRectF(screen->availableGeometry());
}

void OverlayPanel::updateAvailableSize()
{
    const auto visible = visibleRect();
    if (visible && m_model.availableScreenSize() != visible->size())
        m_model.setAvailableScreenSize(visible->size());
}

bool OverlayPanel::canBecomeKey() const
{
    return m_model.state().kind() == OverlayState::Kind::result;
}

void OverlayPanel::applyFocusPolicy()
{
    // Only the result card may take the keyboard (for Esc and selection).
    if (QWindow* window = windowHandle())
        window->setFlag(Qt::WindowDoesNotAcceptFocus, !canBecomeKey());
}

void OverlayPanel::present(bool animated)
{
    if (m_retired)
        return;
    ++m_refreshGeneration;
    m_refreshes.clear();
    m_presentationRequested = true;
    m_visibilityAttempts = 0;
    m_nextRecovery = now() + std::chrono::seconds(1);
    const bool wasFading = m_fadingOut;
    if (m_fadingOut) {
        m_fadeWork.reset();
        m_fadingOut = false;
        const double opacity = m_root.presentedNumber(LayerProperty::opacity, now());
        m_root.removeAnimation(fadeKey);
        if (!motionReduced() && opacity < 1)
            m_root.addAnimation(LayerAnimation::basic(LayerProperty::opacity, opacity, 1.0, fadeDuration),
                                QStringLiteral("overlay-unfade"), now());
    }
    if (isActiveWindow() && !canBecomeKey()) {
        hide();
        m_visibleCommitted = false;
    }
    const bool shown = isVisible() && m_visibleCommitted;
    chooseAnchorScreen();
    updateAvailableSize();
    fitNow(animated, !shown, animated && !shown && !wasFading);
    applyFocusPolicy();
    if (!isVisible())
        show();
    raise();
    m_watchdog = std::make_unique<OverlayStrictTimer>(m_clock, visibilityPollInterval, visibilityPollInterval,
                                                      [this] { recoverVisibilityIfNeeded(); });
    m_frames.kick();
    m_container->update();
}

void OverlayPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    DesktopWindows::shared().pinToAllDesktops(winId());
    // The window manager takes the request for a mapped window only: ask
    // again once the window is on screen.
    m_pinPending = true;
    if (QWindow* window = windowHandle(); window && !m_watchingExpose) {
        window->installEventFilter(this);
        m_watchingExpose = true;
    }
}

bool OverlayPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pinPending && event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        m_pinPending = false;
        DesktopWindows::shared().pinToAllDesktops(winId());
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayPanel::dismiss(bool animated)
{
    m_presentationRequested = false;
    ++m_refreshGeneration;
    m_refreshes.clear();
    m_watchdog.reset();
    const bool canFade = animated && !motionReduced() && isVisible() && m_visibleCommitted && !m_retired
        && (!spaceCheck || spaceCheck(*this));
    if (!canFade) {
        hideNow();
        return;
    }
    if (m_fadingOut)
        return;
    m_fadingOut = true;
    LayerAnimation fade = LayerAnimation::basic(
        LayerProperty::opacity, m_root.presentedNumber(LayerProperty::opacity, now()), 0.0, fadeDuration);
    fade.holdsAtEnd = true;
    m_root.addAnimation(std::move(fade), fadeKey, now());
    m_frames.kick();
    m_fadeWork = std::make_unique<OverlayStrictTimer>(m_clock, fadeDuration, std::nullopt, [this] {
        if (m_fadingOut)
            hideNow();
    });
}

void OverlayPanel::hideNow()
{
    m_fadeWork.reset();
    m_fadingOut = false;
    hide();
    m_visibleCommitted = false;
    m_root.removeAnimation(fadeKey);
}

void OverlayPanel::retire()
{
    m_presentationRequested = false;
    ++m_refreshGeneration;
    m_refreshes.clear();
    m_watchdog.reset();
    hideNow();
    m_retired = true;
    onLeftActiveSpace = nullptr;
    disconnect(&m_model, nullptr, this, nullptr);
    disconnect(qApp, nullptr, this, nullptr);
    m_settleWork.reset();
    m_catchUpWork.reset();
    OverlayCommitCoupler::shared().unregisterPanel(this);
    QPointer<OverlayPanel> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->close();
        },
        Qt::QueuedConnection);
}

void OverlayPanel::commitPass()
{
    if (m_verifyShown) {
        m_verifyShown = false;
        if (!m_retired && m_fittedIdeal && (m_presentationRequested || isVisible())) {
            const QSize size = host()->fittingSize();
            if (std::abs(size.width() - m_fittedIdeal->width()) > 0
                || std::abs(size.height() - m_fittedIdeal->height()) > 0) {
                m_measureAgain = true;
                m_needsFit = true;
            }
        }
    }
    if (m_needsFit && !m_retired && !m_fadingOut && (m_presentationRequested || isVisible()))
        fitNow(true, false, false);
    m_appearInTurn = false;
    m_visibleCommitted = isVisible();
}

void OverlayPanel::fitNow(bool animated, bool forceDirect, bool appear)
{
    m_needsFit = false;
    const bool remeasure = m_measureAgain;
    m_measureAgain = false;
    if (remeasure)
        ++OverlayCounters::counters().remeasures;
    if (m_retired)
        return;
    const auto visible = visibleRect();
    if (!visible)
        return;
    const bool instant = !animated || motionReduced();
    const bool hidden = !(isVisible() && m_visibleCommitted) || m_fadingOut;
    const bool frameIntact = m_expectedFrame && *m_expectedFrame == geometry();
    const bool chromeShown = m_appliedStyle && m_appliedStyle->kind != Kind::none;

    Pane* measured = &pane();
    bool measuringSpare = false;
    if (!forceDirect && !appear && !instant && !hidden && frameIntact && !m_appearInTurn && !m_morphing && chromeShown
        && pane().display->predictsMorph(m_model)) {
        measured = &spare();
        measuringSpare = true;
    }
    if (!measuringSpare && frameIntact && !appear && !forceDirect && !remeasure && m_targetFrame && m_appliedAnchor
        && m_appliedAnchor->visible == *visible && !pane().display->differs(m_model))
        return;

    m_fitting = true;
    auto phase = OverlayCounters::now();
    measured->display->adopt(m_model);
    phase = OverlayCounters::phase(QStringLiteral("adopt"), phase);
    if (measuringSpare) {
        measured->host->resize(host()->size());
    }
    const QSize ideal = measured->host->fittingSize();
    phase = OverlayCounters::phase(QStringLiteral("fittingSize"), phase);
    ++OverlayCounters::counters().fittingSizeCalls;
    ++OverlayCounters::counters().fits;
    if (ideal.width() <= 0 || ideal.height() <= 0) {
        m_fitting = false;
        return;
    }
    m_fittedIdeal = ideal;
    const int w = ideal.width();
    const int h = ideal.height();
    QRect frame(int(std::lround(visible->center().x() - w / 2.0)),
                int(std::lround(visible->y() + visible->height() - 12 - h)), w, h);
    if (m_model.state().kind() == OverlayState::Kind::learned && learnedPlacement()) {
        if (const auto placed = learnedPlacement()(QRectF(frame), *visible, m_model.learnedCaretRect))
            frame = QRect(int(std::lround(placed->x())), int(std::lround(placed->y())), w, h);
    }
    const OverlayChromeStyle style = OverlayChromeStyle::of(*measured->display);
    const Anchor anchor{*visible, QRectF(frame).center().y() < visible->center().y()};

    if (measuringSpare) {
        if (!m_appliedAnchor || !(*m_appliedAnchor == anchor) || style.kind == Kind::none) {
            makeCurrent(*measured);
            placeDirectly(frame, style, anchor, false);
        } else {
            morph(frame, style, anchor, measured);
        }
    } else if (forceDirect) {
        placeDirectly(frame, style, anchor, appear);
    } else if (frameIntact && m_targetFrame == frame && m_appliedStyle == style && m_appliedAnchor == anchor) {
        m_fitting = false;
        return;
    } else if (instant || hidden || !frameIntact) {
        placeDirectly(frame, style, anchor, appear);
    } else if (m_appliedAnchor == anchor && style.kind != Kind::none && chromeShown) {
        morph(frame, style, anchor, nullptr);
    } else {
        placeDirectly(frame, style, anchor, appear);
    }
    OverlayCounters::phase(QStringLiteral("place"), phase);
    m_container->update();
    m_fitting = false;
    if (!remeasure && host()->fittingSize() != ideal) {
        m_measureAgain = true;
        fitNow(animated, false, false);
    }
}

void OverlayPanel::restAt(const QRect& frame)
{
    setWindowFrame(frame);
    const QRect local(QPoint(0, 0), frame.size());
    m_container->setGeometry(local);
    m_sliderView->setGeometry(local);
    m_slider.removeAllAnimations();
    m_mask.removeAllAnimations();
    OverlayHostingView* current = host();
    current->setGeometry(local);
    current->layer().removeAnimation(crossfadeKey);
    current->layer().opacity = 1;
    current->show();
    current->setPassive(false);
    stow(spare());
}

void OverlayPanel::placeDirectly(const QRect& frame, const OverlayChromeStyle& style, const Anchor& anchor, bool appear)
{
    const bool instant = motionReduced();
    const bool hidden = !(isVisible() && m_visibleCommitted) || m_fadingOut;
    bool playAppear = false;
    if (instant || style.kind == Kind::none)
        playAppear = false;
    else if (hidden)
        playAppear = appear || m_appearInTurn;
    else if (!(m_expectedFrame && *m_expectedFrame == geometry()))
        playAppear = true;
    else if (!m_appliedAnchor || !(*m_appliedAnchor == anchor))
        playAppear = true;
    else
        playAppear = appear || m_appearInTurn;

    m_settleWork.reset();
    m_morphing = false;
    const QSize size = frame.size();
    restAt(frame);
    m_chrome.removeAnimations();
    const QRectF chromeRect = insetRect(QRectF(QPointF(0, 0), QSizeF(size)), style.inset);
    const double radius = radiusOf(style, chromeRect);
    m_maskInstalled = style.kind != Kind::none;
    m_mask.setFrame(chromeRect);
    m_mask.cornerRadius = radius;
    auto catchUp = catchUpDelay;
    if (playAppear) {
        const Clock::Duration t = now();
        m_chrome.appear(chromeRect, style, appearDuration, morphTiming, t);
        const QRectF small = chromeRect.adjusted(chromeRect.width() * 0.04, chromeRect.height() * 0.04,
                                                 -chromeRect.width() * 0.04, -chromeRect.height() * 0.04);
        m_mask.addAnimation(LayerAnimation::basic(LayerProperty::bounds, QRectF(QPointF(0, 0), small.size()),
                                                  m_mask.bounds, appearDuration, morphTiming),
                            QStringLiteral("overlay-bounds"), t);
        m_mask.addAnimation(LayerAnimation::basic(LayerProperty::cornerRadius, radiusOf(style, small), radius,
                                                  appearDuration, morphTiming),
                            QStringLiteral("overlay-cornerRadius"), t);
        m_root.addAnimation(LayerAnimation::basic(LayerProperty::opacity, 0.0, 1.0, appearDuration, morphTiming),
                            QStringLiteral("overlay-appear"), t);
        ++OverlayCounters::counters().appears;
        m_appearInTurn = !m_visibleCommitted;
        catchUp = appearDuration + catchUpDelay;
        m_frames.kick();
    } else {
        m_chrome.set(style, chromeRect);
    }
    m_targetFrame = frame;
    m_appliedStyle = style;
    m_appliedAnchor = anchor;
    m_catchUpWork = std::make_unique<OverlayStrictTimer>(m_clock, catchUp, std::nullopt, [this] { catchUpSpare(); });
}

void OverlayPanel::morph(const QRect& frame, const OverlayChromeStyle& style, const Anchor& anchor, Pane* incoming)
{
    const OverlayChromeStyle fromStyle = m_appliedStyle.value_or(style);
    const QRect window = geometry();
    const Clock::Duration t = now();
    const QRectF oldChrome = m_chrome.modelRect().translated(window.topLeft());
    const double oldRadius = m_chrome.shape().cornerRadius;
    QPoint hostOrigins[2];
    for (int i = 0; i < 2; ++i)
        hostOrigins[i] = m_panes[std::size_t(i)].host->geometry().topLeft() + window.topLeft();
    const QRect united = window.united(frame);
    setWindowFrame(united);
    m_container->setGeometry(QRect(QPoint(0, 0), united.size()));
    m_sliderView->setGeometry(QRect(QPoint(0, 0), united.size()));
    const QRect target = frame.translated(-united.topLeft());
    const QRectF c1 = insetRect(QRectF(target), style.inset);
    const QRectF c0 = oldChrome.translated(-QPointF(united.topLeft()));
    m_chrome.morph(c0, c1, style, morphDuration, morphTiming, t);
    const double r1 = radiusOf(style, c1);
    const QRectF maskFrom = m_maskInstalled ? m_mask.modelRect() : c0;
    m_mask.setFrame(c1);
    m_mask.cornerRadius = r1;
    m_maskInstalled = true;
    ++m_revealSerial;
    OverlayMotion::addGeometry(m_mask, maskFrom.translated(QPointF(window.topLeft() - united.topLeft())), c1, false,
                               oldRadius, r1, m_revealSerial, morphDuration, morphTiming, t);
    const bool glued = fromStyle.kind == Kind::bar && style.kind == Kind::bar;
    const double dx = glued ? c1.left() - c0.left() : 0;
    Pane* outgoing = nullptr;
    if (incoming) {
        outgoing = &pane();
        m_catchUpWork.reset();
        makeCurrent(*incoming);
    }
    for (int i = 0; i < 2; ++i) {
        Pane& each = m_panes[std::size_t(i)];
        if (&each == &pane())
            each.host->setGeometry(target);
        else if (!each.host->isHidden())
            each.host->move(hostOrigins[i] - united.topLeft() + QPoint(int(std::lround(dx)), 0));
    }
    if (std::abs(dx) > 0.001) {
        ++m_revealSerial;
        LayerAnimation glide = LayerAnimation::basic(LayerProperty::position, QPointF(-dx, 0), QPointF(0, 0),
                                                     morphDuration, morphTiming);
        glide.additive = true;
        m_slider.addAnimation(std::move(glide), QStringLiteral("overlay-glide-") + QString::number(m_revealSerial), t);
    }
    if (incoming) {
        outgoing->host->setPassive(true);
        fade(*outgoing, glued ? gluedOut : kindOut, 0);
        fade(*incoming, glued ? gluedIn : kindIn, 1);
        ++OverlayCounters::counters().crossfades;
    } else if (fromStyle.kind != style.kind) {
        fade(pane(), kindIn, 1);
    }
    ++OverlayCounters::counters().morphs;
    m_targetFrame = frame;
    m_appliedStyle = style;
    m_appliedAnchor = anchor;
    m_morphing = true;
    m_morphUntil = t + morphDuration;
    m_settleWork = std::make_unique<OverlayStrictTimer>(m_clock, morphDuration + settleSlack, std::nullopt,
                                                        [this] { settle(); });
    m_sliderView->move(-100000, 0); // the panes are drawn from images until the settle
    m_frames.kick();
}

void OverlayPanel::settle()
{
    if (!m_morphing || m_retired || !m_targetFrame || !m_appliedStyle)
        return;
    const Clock::Duration remaining = m_morphUntil - now();
    if (remaining > std::chrono::milliseconds(1)) {
        m_settleWork = std::make_unique<OverlayStrictTimer>(m_clock, remaining + std::chrono::milliseconds(5),
                                                            std::nullopt, [this] { settle(); });
        return;
    }
    m_morphing = false;
    const QSize size = m_targetFrame->size();
    restAt(*m_targetFrame);
    const QRectF chromeRect = insetRect(QRectF(QPointF(0, 0), QSizeF(size)), m_appliedStyle->inset);
    m_maskInstalled = m_appliedStyle->kind != Kind::none;
    m_mask.setFrame(chromeRect);
    m_mask.cornerRadius = radiusOf(*m_appliedStyle, chromeRect);
    m_chrome.removeAnimations();
    m_chrome.set(*m_appliedStyle, chromeRect);
    ++OverlayCounters::counters().settles;
    m_container->update();
    m_catchUpWork
        = std::make_unique<OverlayStrictTimer>(m_clock, catchUpDelay, std::nullopt, [this] { catchUpSpare(); });
}

void OverlayPanel::catchUpSpare()
{
    if (m_retired || m_morphing || isCardState(m_model) || isCardState(*pane().display) || !spare().host->isHidden())
        return;
    if (spare().display->adopt(m_model) || spare().host->size() != host()->size())
        spare().host->setGeometry(host()->geometry());
}

void OverlayPanel::stow(Pane& each)
{
    each.host->layer().removeAnimation(crossfadeKey);
    each.host->hide();
    each.host->setPassive(true);
    const auto kind = each.display->state().kind();
    if (kind != OverlayState::Kind::error && kind != OverlayState::Kind::result)
        return;
    const bool forget = kind == OverlayState::Kind::result && !isCardState(*pane().display);
    each.display->setState(OverlayState::idle());
    each.display->setShowHandle(false);
    if (forget)
        ResultCardLayout::forgetCached();
}

void OverlayPanel::makeCurrent(Pane& target)
{
    for (int i = 0; i < 2; ++i) {
        if (&m_panes[std::size_t(i)] == &target) {
            m_currentIndex = i;
            target.host->show();
            target.host->setPassive(false);
            target.host->layer().zPosition = 1;
            m_panes[std::size_t(1 - i)].host->layer().zPosition = 0;
            return;
        }
    }
}

void OverlayPanel::fade(Pane& target, int name, double finalOpacity)
{
    target.host->layer().opacity = finalOpacity;
    const Curve shape = curve(name);
    target.host->layer().addAnimation(
        LayerAnimation::keyframes(LayerProperty::opacity, shape.values, shape.keyTimes, shape.timings, morphDuration),
        crossfadeKey, now());
}

void OverlayPanel::setWindowFrame(const QRect& frame)
{
    if (geometry() != frame) {
        setGeometry(frame);
        ++OverlayCounters::counters().frameChanges;
    }
    m_expectedFrame = geometry();
}

std::optional<QRectF> OverlayPanel::maskRect() const
{
    if (!m_maskInstalled)
        return std::nullopt;
    return m_mask.modelRect();
}

bool OverlayPanel::animating(Clock::Duration now) const
{
    if (m_root.isAnimating(now) || m_slider.isAnimating(now) || m_mask.isAnimating(now) || m_morphing)
        return true;
    for (const Pane& each : m_panes) {
        if (each.host->layer().isAnimating(now))
            return true;
    }
    return false;
}

void OverlayPanel::paintFrame(QPainter& painter, Clock::Duration now, bool panes)
{
    painter.save();
    painter.setOpacity(painter.opacity() * std::clamp(m_root.presentedNumber(LayerProperty::opacity, now), 0.0, 1.0));
    LayerPainter::paint(painter, m_chrome.shape(), now);
    if (panes) {
        if (m_maskInstalled) {
            QPainterPath clip;
            const double r = m_mask.presentedNumber(LayerProperty::cornerRadius, now);
            clip.addRoundedRect(m_mask.presentedRect(now), r, r);
            painter.setClipPath(clip);
        }
        const QPointF glide = m_slider.presentedPosition(now);
        std::array<const Pane*, 2> order{&m_panes[0], &m_panes[1]};
        std::sort(order.begin(), order.end(),
                  [](const Pane* a, const Pane* b) { return a->host->layer().zPosition < b->host->layer().zPosition; });
        const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        for (const Pane* each : order) {
            if (each->host->isHidden() || each->host->size().isEmpty())
                continue;
            const double opacity = each->host->layer().presentedNumber(LayerProperty::opacity, now);
            if (opacity <= 0)
                continue;
            QImage image(each->host->size() * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::transparent);
            each->host->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            painter.save();
            painter.setOpacity(painter.opacity() * opacity);
            const QPoint place = each->host->pos() + (m_sliderView->pos().x() < -1000 ? QPoint() : m_sliderView->pos());
            painter.drawImage(QPointF(place) + glide, image);
            painter.restore();
        }
    }
    painter.restore();
}

void OverlayPanel::paintEvent(QPaintEvent*)
{
}

void OverlayPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && canBecomeKey()) {
        if (m_model.onDismiss)
            m_model.onDismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OverlayPanel::recoverVisibilityIfNeeded()
{
    if (!m_presentationRequested)
        return;
    const bool onSpace = !spaceCheck || spaceCheck(*this);
    if (isVisible() && onSpace) {
        wasOnActiveSpace = true;
        m_visibilityAttempts = 0;
        return;
    }
    if (now() < m_nextRecovery)
        return;
    if (isVisible() && !onSpace && onLeftActiveSpace) {
        onLeftActiveSpace();
        if (!m_presentationRequested)
            return;
    }
    if (m_visibilityAttempts <= 2) {
        ++m_visibilityAttempts;
        scheduleRefreshes();
    }
}

void OverlayPanel::scheduleRefreshes()
{
    ++m_refreshGeneration;
    m_refreshes.clear();
    if (!m_presentationRequested)
        return;
    m_nextRecovery = now() + std::chrono::seconds(1);
    const int generation = m_refreshGeneration;
    for (const auto delay :
         {std::chrono::milliseconds(0), std::chrono::milliseconds(250), std::chrono::milliseconds(750)}) {
        m_refreshes.push_back(std::make_unique<OverlayStrictTimer>(m_clock, delay, std::nullopt, [this, generation] {
            if (!m_presentationRequested || generation != m_refreshGeneration)
                return;
            chooseAnchorScreen();
            updateAvailableSize();
            fitNow(true, false, false);
            if (!isVisible())
                show();
            raise();
        }));
    }
}
