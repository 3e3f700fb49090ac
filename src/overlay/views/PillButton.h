#pragma once
// The overlay's text button: a capsule 32 points tall that grows with its
// label, filled green when primary and translucent white otherwise, darker
// (or brighter) while pressed. The whole rectangle takes the click.
#include <QAbstractButton>

struct PillButtonStyle {
    bool primary = false;

    QColor label() const;
    QColor capsule(bool pressed) const;
};

class PillButton : public QAbstractButton {
    Q_OBJECT
public:
    PillButton(const QString& label, PillButtonStyle style, QWidget* parent = nullptr);

    PillButtonStyle style() const { return m_style; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PillButtonStyle m_style;
};
