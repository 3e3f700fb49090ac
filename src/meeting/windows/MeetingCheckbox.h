#pragma once
// The check box of the meeting setup: a rounded box, filled green with a
// check mark when ticked, and its title in a text style of the design beside
// it. Clicking anywhere on it toggles it; a disabled box is faded and keeps
// its value.
#include "ui/type/PortalTextStyle.h"

#include <QAbstractButton>

class MeetingCheckbox : public QAbstractButton {
public:
    // `title` is an English source text, shown in the interface language.
    explicit MeetingCheckbox(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr double boxSide = 16;
    static constexpr double gap = 8;
    QRectF textRect(double width) const;
};
