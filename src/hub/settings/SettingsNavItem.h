#pragma once
// One entry of the settings dialog's section list: the section's glyph and
// title in a pill, filled green when selected and lightly when hovered (the
// fill fades with the design's hover animation). The
// Up and Down keys are handed to the dialog, which moves the selection.
#include "navigation/SettingsSection.h"

#include <QAbstractButton>
#include <functional>

class PortalHoverState;

class SettingsNavItem : public QAbstractButton {
public:
    SettingsNavItem(SettingsSection section, QWidget* parent = nullptr);

    SettingsSection section() const { return m_section; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    // Up (-1) or Down (+1) pressed on the item; answers whether it was handled.
    std::function<bool(int offset)> onArrow;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void nextCheckState() override;

private:
    SettingsSection m_section;
    bool m_selected = false;
    PortalHoverState* m_hover;
};
