#pragma once
// The on/off switch of the settings: a capsule track whose knob travels from
// one end to the other, optionally after its label. Assistive technologies
// see an ordinary checkable button with the label as its name, shown or not.
#include "ui/tokens/DynamicColor.h"

#include <QAbstractButton>

#include <memory>
#include <optional>

class ClockTween;

class PortalSwitch : public QAbstractButton {
public:
    // `label` is an English source text, shown in the interface language.
    explicit PortalSwitch(const QString& label, bool showsLabel = false, QWidget* parent = nullptr);
    ~PortalSwitch() override;

    // 0 with the knob at rest on the off end, 1 on the on end.
    double knobPosition() const { return m_knob; }
    QRectF trackRect() const;

    // The name under which the track (not the label) reports its frame to
    // the button-interaction checks; none reports nothing.
    void setPhysicalTarget(const std::optional<QString>& target);
    std::optional<QString> physicalTarget() const { return m_physicalTarget; }

    // The track's colour when on; the design's switch-on colour unless set
    // (the older page design tints it with its own green).
    void setOnColour(const DynamicColor& colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void moveKnob(bool on);
    void reportTarget();

    bool m_showsLabel;
    double m_knob = 0;
    std::optional<QString> m_physicalTarget;
    std::optional<DynamicColor> m_onColour;
    std::unique_ptr<ClockTween> m_tween;
};
