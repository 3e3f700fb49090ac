#pragma once
// Where the word-learned notice goes so it does not cover the text just
// corrected: its usual place at the bottom centre of the screen, else the
// top centre, else nowhere. Screen coordinates with the y axis pointing up
// (a rectangle's y is its bottom edge).
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace LearnedNoticePlacement {
inline constexpr double caretMargin = 8;
inline constexpr double edgeMargin = 12;

QRectF standardFrame(const QSizeF& size, const QRectF& screen);
QRectF topFrame(const QSizeF& size, const QRectF& screen);
// A null (zero-size) or infinite caret counts as no caret.
std::optional<QRectF> frame(const QRectF& bar, const QRectF& screen, const std::optional<QRectF>& caret);
}
