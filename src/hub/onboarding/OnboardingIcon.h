#pragma once
// One symbol of the walkthrough at a fixed size in a colour that follows the
// look; hidden from assistive technologies unless given a name.
#include "ui/tokens/DynamicColor.h"

#include <QWidget>

class OnboardingIcon final : public QWidget {
public:
    OnboardingIcon(const QString& symbol, double size, DynamicColor colour, QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    double m_size;
    DynamicColor m_colour;
};
