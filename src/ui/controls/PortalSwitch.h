#pragma once
// The on/off switch of the settings: a capsule track whose knob travels from
// one end to the other, optionally after its label. Assistive technologies
// see an ordinary checkable button with the label as its name, shown or not.
#include <QAbstractButton>

class QVariantAnimation;

class PortalSwitch : public QAbstractButton {
public:
    // `label` is an English source text, shown in the interface language.
    explicit PortalSwitch(const QString& label, bool showsLabel = false, QWidget* parent = nullptr);

    // 0 with the knob at rest on the off end, 1 on the on end.
    double knobPosition() const { return m_knob; }
    QRectF trackRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void moveKnob(bool on);

    bool m_showsLabel;
    double m_knob = 0;
    QVariantAnimation* m_animation;
};
