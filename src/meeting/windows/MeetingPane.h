#pragma once
// A plain surface of the meeting views: filled with a colour of the design,
// optionally as a rounded rectangle with a 1-pixel border inside its edge.
// The colours are resolved when it paints, so it follows the look.
#include "ui/tokens/DynamicColor.h"

#include <QWidget>
#include <optional>

class MeetingPane : public QWidget {
public:
    explicit MeetingPane(DynamicColor fill, QWidget* parent = nullptr);

    void setFill(DynamicColor fill);
    void setRounded(double radius, std::optional<DynamicColor> border = std::nullopt);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DynamicColor m_fill;
    double m_radius = 0;
    std::optional<DynamicColor> m_border;
};
