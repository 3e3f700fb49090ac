#pragma once
// A layer behind one view that may reach past the view's edges: shadows of
// floating surfaces, the focus halo of a field. A widget cannot paint outside
// its own rectangle, so the layer is a sibling under the view in the same
// parent, kept on the view's geometry grown by `outset`. It takes no clicks
// and changes nothing of the view's layout; it follows the view's moves,
// resizes, visibility and parent, and dies with the view.
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>

class PortalBackdrop : public QWidget {
public:
    // Paints the layer; `view` is the view's rectangle in the layer's
    // coordinates. Colours are resolved for the view's look.
    using Painter = std::function<void(QPainter& painter, const QRectF& view)>;

    PortalBackdrop(QWidget* view, const QMargins& outset, Painter painter);

    QWidget* view() const { return m_view; }
    void setOutset(const QMargins& outset);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<QWidget> m_view;
    QMargins m_outset;
    Painter m_painter;
};
