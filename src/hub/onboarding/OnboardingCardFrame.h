#pragma once
// The chrome every walkthrough step card wears: its content stacked top to
// bottom with the step's spacing, padded 24, as wide as the column, on the
// card colour in a rounded frame with a hairline border.
#include <QWidget>

class QVBoxLayout;

class OnboardingCardFrame final : public QWidget {
public:
    static constexpr double radius = 20;
    static constexpr int padding = 24;

    explicit OnboardingCardFrame(int spacing, QWidget* parent = nullptr);

    QVBoxLayout* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_content;
};
