#pragma once
// The tinted panel of the main window's pages: content stacked and padded like
// a card's, on a rounded `fillThin` surface without a border, optionally
// textured with the dot grid.
#include "ui/tokens/PortalMetrics.h"

#include <QMargins>
#include <QWidget>

class QVBoxLayout;

class PortalPanel : public QWidget {
public:
    struct Options {
        QMargins padding{8, 8, 8, 8};
        double radius = Portal::Radius::panel;
        int spacing = 8;
        bool dotGrid = false;
    };

    explicit PortalPanel(QWidget* parent = nullptr);
    PortalPanel(const Options& options, QWidget* parent = nullptr);

    QVBoxLayout* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Options m_options;
    QVBoxLayout* m_content;
};
