#pragma once
// The geometry of the main window: its sizes, the name its frame is saved
// under, its first frame, keeping a frame on the visible screens, and the
// width from which pages show a side column.
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace MacHubWindow {
inline constexpr QSizeF defaultSize{1040, 720};
inline constexpr QSizeF minimumSize{720, 560};
inline const QString autosaveName = QStringLiteral("TalvenoraQuiveHub");
inline constexpr double sideColumnMinMainWidth = 800;

// The page column beside the rail; never below 0.
double mainWidth(double windowWidth);
bool showsSideColumn(double mainWidth);
// Centred on the screen area `main`, at the default size, kept on it.
QRectF initialFrame(const QRectF& main);
// The frame moved onto the screen holding the largest part of it (else
// `main`), shrunk to that screen and raised to the minimum size where the
// screen allows.
QRectF clamped(const QRectF& frame, const QList<QRectF>& visibleFrames, const QRectF& main);
}
