#pragma once
// Read-back of where the bar put its named elements ("capsule", "leading",
// "stop", "cancel", "undo"), in the bar's own coordinates, so checks can see
// that controls and glyphs stay inside the capsule. Nothing in the running
// application reads it.
#include <QHash>
#include <QRectF>
#include <QString>

struct OverlayBarLayoutAudit {
    static QString coordinateSpace() { return QStringLiteral("TalvenoraOverlayBarLayout"); }
    QHash<QString, QRectF> frames;
};
