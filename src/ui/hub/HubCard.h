#pragma once
// The card of the older page design (the learned-words card, the saved
// recordings card): its content stacked top to bottom, padded, as wide as its
// container, on the card colour in a rounded frame with a hairline border.
#include "product/SharedProduct.h"

#include <QWidget>

class QVBoxLayout;

class HubCard : public QWidget {
public:
    explicit HubCard(double padding = SharedProduct::Metrics::cardPadding, QWidget* parent = nullptr);

    // Where the card's content goes, top to bottom, leading aligned.
    QVBoxLayout* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_content;
};
