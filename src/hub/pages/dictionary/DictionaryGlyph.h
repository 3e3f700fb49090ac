#pragma once
// The small kind glyphs of the dictionary: a sparkle for learned words, a
// pen for words the user wrote or edited, an arrow for replacement rules.
// Drawn as paths so they stay sharp at any size.
#include "ui/tokens/DynamicColor.h"

#include <QWidget>

class QPainter;

class DictionaryGlyph final : public QWidget {
public:
    enum class Kind { sparkle, pen, arrow };

    DictionaryGlyph(Kind kind, double size, DynamicColor colour, QWidget* parent = nullptr);

    static QPainterPath path(Kind kind, const QRectF& rect);
    static void paint(QPainter& painter, Kind kind, const QRectF& rect, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    DynamicColor m_colour;
};
