#pragma once
// The whole content of the main window: the rail beside a scrolling page
// area, the settings dialog and sheets of the modal stack laid over both
// behind a scrim, the current toast at the bottom, and the two close-guard
// alerts. Route requests of the routing state become moves of the modal
// stack here; the readiness is refreshed once a second.
#include "hub/window/HubContext.h"
#include "hub/window/PortalModalStack.h"
#include "navigation/HubPage.h"
#include "onboarding/DictationReadiness.h"

#include "core/time/TimerHandle.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class Clock;
class ClockTween;
class PortalControllerStatus;
class PortalRail;
class PortalSettingsFocusReturn;
class PortalToast;
class PortalToastCenter;
class QMessageBox;
class QScrollArea;
struct PortalPageSeed;
struct PortalToastMessage;

class PortalView final : public QWidget {
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget*(const HubContext&, QWidget* view)>;

    // `modal` null: the view makes its own, on home. `animate` false draws
    // the final state of every change (snapshots).
    PortalView(HubContext context, PortalModalStack* modal = nullptr, bool animate = true,
               std::optional<double> titleBarInset = std::nullopt, QWidget* parent = nullptr);
    ~PortalView() override;

    // The page shown for a page of the window; home and history are built in.
    void setPageFactory(HubPage page, PageFactory factory);
    // The content of the settings dialog; the settings sections unless replaced.
    void setSettingsDialogFactory(std::function<QWidget*()> factory);
    // The state a host asks the pages to start in (snapshots): the page area
    // shown scrolled to its anchor, a toast there from the first frame that
    // never expires, and what pages made from now on read of it.
    void setPageSeed(const PortalPageSeed& seed);

    PortalModalStack& modal() const { return *m_modal; }
    PortalToastCenter& toasts() const { return *m_toasts; }
    PortalRail* rail() const { return m_rail; }
    QWidget* currentPage() const { return m_page; }
    QScrollArea* pageArea() const { return m_scroll; }
    QWidget* modalHost() const { return m_modalHost; }
    PortalToast* toastView() const { return m_toastView; }
    QMessageBox* alertBox() const { return m_alertBox; }
    DictationReadiness readiness() const;
    const HubContext& context() const { return m_context; }

    // The settings dialog's frame for a host of `size`; zero when it does not fit.
    static QSizeF dialogSize(const QSizeF& host);
    static QSizeF sheetMaximum(const QSizeF& host);

    void refreshReadiness();

signals:
    void pageShown(HubPage page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyRoute();
    void modalChanged();
    void showPage(HubPage page);
    // Changes animate only in a window on screen that animates at all.
    bool animatesNow() const;
    bool reducesMotion() const;
    Clock& animationClock() const;
    // The scrim fades in as the page gets covered and out as it is uncovered;
    // while it fades out, clicks and keys already reach the page.
    void setCovering(bool covered);
    // A closed dialog or sheet leaves as a picture and is hidden at once.
    void leaveOverlay(QWidget* surface);
    void enterOverlay(QWidget* surface);
    void layOutLayers();
    void layOutOverlays();
    void toastChanged();
    void alertChanged();
    void scheduleReadinessTick();

    HubContext m_context;
    bool m_animate;
    std::optional<double> m_titleBarInset;
    QPointer<PortalModalStack> m_modal;
    PortalToastCenter* m_toasts;
    PortalControllerStatus* m_status;
    PortalSettingsFocusReturn* m_focus;
    PortalRail* m_rail;
    QScrollArea* m_scroll;
    QWidget* m_page = nullptr;
    std::optional<HubPage> m_shownPage;
    // The navigation's page as last seen, to notice the user leaving one.
    std::optional<HubPage> m_navigationPage;
    // The first page is simply there when the window opens.
    bool m_pageShownOnce = false;
    bool m_covering = false;
    std::unique_ptr<ClockTween> m_scrimFade;
    QWidget* m_modalHost;
    // The surface of each open sheet, to notice the ones that close.
    QHash<QString, QPointer<QWidget>> m_sheetSurfaces;
    QWidget* m_settingsFrame = nullptr;
    PortalToast* m_toastView = nullptr;
    QMessageBox* m_alertBox = nullptr;
    std::optional<int> m_alertShown;
    std::map<HubPage, PageFactory> m_factories;
    std::function<QWidget*()> m_settingsFactory;
    DictationReadiness m_liveReadiness = DictationReadiness::setup;
    TimerHandle m_readinessTick;
    bool m_started = false;
    // Space left above a seeded anchor in the page area.
    static constexpr double seededScrollMargin = 16;
};
