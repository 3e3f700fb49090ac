#pragma once
// The square glyph-only button of the main window: lights up under the
// pointer and when pressed, shows a green switched-on state, and can carry a
// red badge dot. Its name for assistive technologies is the label; its
// tooltip the help, else the label.
#include "ui/controls/PortalControlSize.h"

#include <QAbstractButton>

#include <optional>

class PortalHoverState;

class IconButton : public QAbstractButton {
public:
    // `glyph` names an icon of PortalGlyph; `label` and `help` are English
    // source texts, shown in the interface language.
    IconButton(const QString& glyph, const QString& label, const std::optional<QString>& help = {},
               PortalControlSize size = PortalControlSize::regular, QWidget* parent = nullptr);

    // The switched-on look; assistive technologies see the button as checked.
    void setOn(bool on);
    bool isOn() const { return m_on; }
    void setBadge(bool badge);
    bool badge() const { return m_badge; }

    double side() const;
    double radius() const;
    QColor glyphColour() const;
    // The fill behind the glyph at rest (progress 0) or active (1).
    QColor fillColour(double progress) const;
    QRectF badgeRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    // A click runs the action only; the caller switches the look with setOn.
    void nextCheckState() override { }

private:
    QString m_glyph;
    PortalControlSize m_size;
    bool m_on = false;
    bool m_badge = false;
    PortalHoverState* m_hover;
};
