#pragma once
// The one window of the overlay: a frameless, translucent, always-on-top tool
// window that never takes the focus (except while the result card shows), is
// shown on every desktop and placed at the bottom of the screen under the
// pointer. It shows the model through two panes so a change of content can
// crossfade, and fits its size to the content once per pass: at once (with a
// short grow-in when it appears) or by a 0.22 s morph of its drawn outline,
// ended by a settle that places the final geometry exactly.
//
// The outline (capsule, handle, card shapes, glow) is a layer tree drawn by
// the container; during an animation the panes are rendered to images each
// frame and composited through the outline's mask (see docs/ARCHITECTURE.md).
// Time comes from one Clock, the media clock of every animation.
#include "core/time/Clock.h"
#include "overlay/chrome/OverlayChrome.h"
#include "overlay/layers/FrameDriver.h"
#include "overlay/layers/TimingFunction.h"
#include "overlay/model/OverlayStrictTimer.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class OverlayHostingView;
class OverlayModel;
class OverlayView;
#include <QScreen>

class OverlayPanel : public QWidget {
public:
    static constexpr auto fadeDuration = std::chrono::milliseconds(100);
    static constexpr auto appearDuration = std::chrono::milliseconds(180);
    static constexpr auto morphDuration = std::chrono::milliseconds(220);
    static constexpr auto settleSlack = std::chrono::milliseconds(20);
    static constexpr auto catchUpDelay = std::chrono::milliseconds(30);
    static constexpr auto visibilityPollInterval = std::chrono::milliseconds(250);
    static constexpr TimingFunction morphTiming{0.2, 0.9, 0.25, 1.0};

    struct Pane {
        std::unique_ptr<OverlayModel> display;
        OverlayHostingView* host = nullptr;
    };
    struct Anchor {
        QRectF visible;
        bool top = false;
        bool operator==(const Anchor&) const = default;
    };

    // Hooks for checks; the application leaves them unset.
    static std::optional<QRectF>& placementOverride();
    static std::optional<bool>& reduceMotionOverride();
    // Where the word-learned notice goes (the bar's frame, the visible
    // rectangle and the caret's rectangle in, a frame or none out). The
    // learning area above installs it at start-up; unset, the notice sits
    // where the bar does.
    using LearnedPlacement = std::function<std::optional<QRectF>(const QRectF& bar, const QRectF& visible,
                                                                 const std::optional<QRectF>& caret)>;
    static LearnedPlacement& learnedPlacement();

    explicit OverlayPanel(OverlayModel& model, Clock* clock = nullptr);
    ~OverlayPanel() override;

    void present(bool animated = true);
    void dismiss(bool animated = true);
    void hideNow();
    void retire();
    bool isPresentationRequested() const { return m_presentationRequested; }
    bool isRetired() const { return m_retired; }
    bool isFadingOut() const { return m_fadingOut; }
    bool isMorphing() const { return m_morphing; }
    // The window was visible at the end of the last pass.
    bool isVisibleCommitted() const { return m_visibleCommitted; }

    // The per-turn pass: fits when a fit is due.
    void commitPass();
    void fitNow(bool animated, bool forceDirect, bool appear);
    bool needsFit() const { return m_needsFit; }

    Pane& pane() { return m_panes[std::size_t(m_currentIndex)]; }
    Pane& spare() { return m_panes[std::size_t(1 - m_currentIndex)]; }
    OverlayHostingView* host() { return pane().host; }
    OverlayChrome& chrome() { return m_chrome; }
    const std::optional<OverlayChromeStyle>& chromeStyle() const { return m_appliedStyle; }
    std::optional<QRectF> maskRect() const;
    const std::optional<QRect>& targetFrame() const { return m_targetFrame; }
    QScreen* anchorScreen() const { return m_anchorScreen; }
    bool canBecomeKey() const;
    Clock& clock() const { return m_clock; }
    // Draws the panel's whole picture (outline and panes) as it is at `now`.
    void paintFrame(QPainter& painter, Clock::Duration now, bool panes = true);

    // One visibility check: re-shows a panel that lost its place.
    void recoverVisibilityIfNeeded();
    std::function<bool(OverlayPanel&)> spaceCheck;
    std::function<void()> onLeftActiveSpace;
    bool wasOnActiveSpace = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Container;
    bool motionReduced() const;
    void chooseAnchorScreen();
    void updateAvailableSize();
    std::optional<QRectF> visibleRect() const;
    void placeDirectly(const QRect& frame, const OverlayChromeStyle& style, const Anchor& anchor, bool appear);
    void morph(const QRect& frame, const OverlayChromeStyle& style, const Anchor& anchor, Pane* incoming);
    void settle();
    void catchUpSpare();
    void stow(Pane& pane);
    void makeCurrent(Pane& pane);
    void fade(Pane& pane, int curve, double finalOpacity);
    void setWindowFrame(const QRect& frame);
    // The window at `frame`, the current pane filling it, nothing animating, the spare stowed.
    void restAt(const QRect& frame);
    void applyFocusPolicy();
    void scheduleRefreshes();
    bool animating(Clock::Duration now) const;
    Clock::Duration now() const { return m_clock.uptime(); }

    OverlayModel& m_model;
    Clock& m_clock;
    std::array<Pane, 2> m_panes;
    int m_currentIndex = 0;
    OverlayChrome m_chrome;
    Layer m_root;
    Layer m_mask;
    Layer m_slider;
    bool m_maskInstalled = false;
    Container* m_container = nullptr;
    QWidget* m_sliderView = nullptr;
    QPointer<QScreen> m_anchorScreen;
    bool m_presentationRequested = false;
    bool m_needsFit = true;
    bool m_verifyShown = false;
    bool m_measureAgain = false;
    std::optional<QSize> m_fittedIdeal;
    bool m_visibleCommitted = false;
    bool m_appearInTurn = false;
    bool m_retired = false;
    bool m_fadingOut = false;
    bool m_morphing = false;
    bool m_fitting = false;
    Clock::Duration m_morphUntil{};
    std::optional<QRect> m_expectedFrame;
    std::optional<QRect> m_targetFrame;
    std::optional<OverlayChromeStyle> m_appliedStyle;
    std::optional<Anchor> m_appliedAnchor;
    int m_revealSerial = 0;
    int m_visibilityAttempts = 0;
    Clock::Duration m_nextRecovery{};
    int m_refreshGeneration = 0;
    std::unique_ptr<OverlayStrictTimer> m_fadeWork;
    std::unique_ptr<OverlayStrictTimer> m_settleWork;
    std::unique_ptr<OverlayStrictTimer> m_catchUpWork;
    std::unique_ptr<OverlayStrictTimer> m_watchdog;
    std::vector<std::unique_ptr<OverlayStrictTimer>> m_refreshes;
    bool m_pinPending = false;
    bool m_watchingExpose = false;
    FrameDriver m_frames;
};
