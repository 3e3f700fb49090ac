#pragma once
// Hosts one pane's OverlayView inside the panel. A passive host (the spare
// pane) takes no clicks and is hidden from accessibility. Its layer carries
// the pane's crossfade opacity and its stacking during a crossfade; each
// layout is reported through onLayout.
#include "overlay/layers/Layer.h"

#include <QWidget>
#include <functional>

class OverlayView;

class OverlayHostingView : public QWidget {
public:
    OverlayHostingView(OverlayView* root, QWidget* parent = nullptr);

    OverlayView* rootView() const { return m_root; }
    Layer& layer() { return m_layer; }
    void setPassive(bool passive);
    bool isPassive() const { return m_passive; }
    std::function<void()> onLayout;
    // The content's ideal size, laid out first.
    QSize fittingSize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    OverlayView* m_root;
    Layer m_layer;
    bool m_passive = false;
};
