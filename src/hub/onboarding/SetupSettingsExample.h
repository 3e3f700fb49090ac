#pragma once
// A small drawing of this desktop's settings page that a setup guide is
// about, with the row to change highlighted and the wanted end state shown,
// so the user recognises the real page: a window title bar, a breadcrumb and
// the page's rows, made of plain shapes, symbols and texts in the system
// font. It is only an illustration: it takes no clicks and assistive
// technologies read it as one sentence. The enlarged form scales every size
// of the drawing by 1.2 (the gaps between title-bar items and the minimum
// spaces stay fixed).
#include "onboarding/SetupGuideKind.h"

#include <QWidget>

class SetupSettingsExample final : public QWidget {
public:
    SetupSettingsExample(SetupGuideKind kind, bool enlarged, QWidget* parent = nullptr);

    SetupGuideKind kind() const { return m_kind; }
    double scale() const { return m_scale; }
    // The sentence assistive technologies read (looked up).
    static QString accessibleLabel(SetupGuideKind kind);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* titleBar();
    QWidget* breadcrumb();
    QWidget* keyboardRows();
    QWidget* permissionRows();

    SetupGuideKind m_kind;
    double m_scale;
};
