#pragma once
// The main window: the view of the whole content, at 1040 x 720 the first
// time, never below 720 x 560, its frame saved under "TalvenoraQuiveHub" when
// it closes and restored (kept on a visible screen) when it opens again.
// Closing only hides it, so the navigation survives. Ctrl+1 to Ctrl+3 open
// the pages, Ctrl+, the settings.
#include "hub/window/HubContext.h"

#include <QRectF>
#include <QWidget>
#include <memory>

class DefaultsStore;
class PortalModalStack;
class PortalView;

class HubMainWindow final : public QWidget {
    Q_OBJECT
public:
    // `frames` null: the frame is neither restored nor saved (interface tests).
    HubMainWindow(HubContext context, PortalModalStack* modal, std::shared_ptr<DefaultsStore> frames,
                  QWidget* parent = nullptr);
    ~HubMainWindow() override;

    PortalView& view() const { return *m_view; }
    // Shows the window, raised and active, on a visible screen.
    void present();
    // The frame kept on the screens as they are now.
    void clampToScreens();
    static std::optional<QRectF> savedFrame(const DefaultsStore& frames);

signals:
    // The user closed the window; it is only hidden.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void saveFrame();
    void restoreFrame();

    std::shared_ptr<DefaultsStore> m_frames;
    PortalView* m_view;
};
