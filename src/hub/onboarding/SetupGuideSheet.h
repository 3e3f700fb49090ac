#pragma once
// A setup guide as a sheet: the page's name and a Done button at the top,
// the guide's card (without its own open button) in a scroll area, and a
// bottom bar whose open button opens this desktop's settings page, unless
// the host does not allow it (interface tests), in which case it is shown
// and does nothing. Done and Escape call `onDismiss` once; the caller
// removes the sheet.
#include "onboarding/SetupGuideKind.h"

#include <QWidget>
#include <functional>

class SetupGuideSheet final : public QWidget {
public:
    static constexpr QSize sheetSize{680, 610};

    SetupGuideSheet(SetupGuideKind kind, bool allowsSystemSettings, std::function<void()> onDismiss,
                    QWidget* parent = nullptr);

    SetupGuideKind kind() const { return m_kind; }
    // Hosts that size a sheet by its content give it the guide's size.
    QSize sizeHint() const override { return sheetSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SetupGuideKind m_kind;
};
