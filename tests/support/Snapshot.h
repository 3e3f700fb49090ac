#pragma once
// Off-screen renders of views compared with stored reference images.
//
// References live in tests/<area>/snapshots/<name>.png. A render that differs
// beyond the tolerance fails the test and leaves <name>.actual.png and
// <name>.diff.png (changed pixels in red over a faded copy of the reference)
// in the folder named by VORLENTIC_SNAPSHOT_OUTPUT, else in the build's
// snapshot-failures folder. A missing reference fails too, unless the run sets
// VORLENTIC_RECORD_SNAPSHOTS=1, which writes the render as the new reference
// (look at it before committing it).
#include "ui/tokens/Appearance.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

class QWidget;

namespace Snapshot {

struct Tolerance {
    // A pixel counts as changed when a channel differs by more than this.
    int channel = 24;
    // The render matches when at most this share of its pixels changed.
    double changedShare = 0.002;
};

// Draws `widget` (at its current size, laid out) into a transparent image at
// `scale` device pixels per logical pixel, in `appearance`; the widget's own
// appearance override is restored afterwards.
QImage render(QWidget& widget, Appearance appearance, double scale = 2);

// Compares `image` with the reference `area`/snapshots/`name`.png.
::testing::AssertionResult matches(const QImage& image, const QString& area, const QString& name,
                                   Tolerance tolerance = {});

}
