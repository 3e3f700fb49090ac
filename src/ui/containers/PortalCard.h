#pragma once
// The white card of the main window's pages: its content stacked top to
// bottom, padded, on a rounded surface edged by a hairline (the `line` colour
// when bordered, else the barely visible card edge).
#include "ui/tokens/PortalMetrics.h"

#include <QMargins>
#include <QWidget>

class QVBoxLayout;

class PortalCard : public QWidget {
public:
    struct Options {
        QMargins padding{16, 16, 16, 14}; // left, top, right, bottom
        double radius = Portal::Radius::card;
        int spacing = 8;
        bool bordered = false;
    };

    explicit PortalCard(QWidget* parent = nullptr);
    PortalCard(const Options& options, QWidget* parent = nullptr);

    // Where the card's content goes, top to bottom, leading aligned.
    QVBoxLayout* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Options m_options;
    QVBoxLayout* m_content;
};
