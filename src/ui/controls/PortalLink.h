#pragma once
// The text link of the main window: green, or quiet grey that darkens under
// the pointer; underlined while hovered, a little faded while pressed. It has
// no animation.
#include <QAbstractButton>

class PortalHoverState;

class PortalLink : public QAbstractButton {
public:
    // `title` is an English source text, shown in the interface language.
    explicit PortalLink(const QString& title, bool quiet = false, QWidget* parent = nullptr);

    bool quiet() const { return m_quiet; }
    QColor textColour() const;
    bool underlined() const;
    double contentOpacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    bool m_quiet;
    PortalHoverState* m_hover;
};
