#pragma once
// A page of the main window for control tests: the page background behind
// whatever the test lays out on it, in either look.
#include "ui/tokens/PortalColor.h"

#include <QPainter>
#include <QWidget>

class PortalTestPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Portal::color(Portal::Tokens::bg).resolve(this));
    }
};
