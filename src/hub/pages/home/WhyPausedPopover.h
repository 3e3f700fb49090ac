#pragma once
// The little floating note under the learning card's "Why paused?" button:
// why learning from corrections is paused. It opens below the button with
// its arrow on the button's bottom edge and closes the usual ways (a click
// anywhere else, Escape, the button again); the click that closes it is not
// passed on, so the button toggles it.
#include <QPointer>
#include <QWidget>

class PortalText;

class WhyPausedPopover final : public QWidget {
    Q_OBJECT
public:
    static constexpr int textWidth = 258;

    explicit WhyPausedPopover(QWidget* anchor);

    // Below the anchor, kept on the anchor's screen.
    void open();
    PortalText* text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF surface() const;

    QPointer<QWidget> m_anchor;
    PortalText* m_text;
    double m_arrowX = 0;
};
