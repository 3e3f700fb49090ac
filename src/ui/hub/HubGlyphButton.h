#pragma once
// A plain button of the older page design that is only its glyph, tinted
// in one colour: no fill, no border, no hover (the favourite chips' remove
// cross). It is reached by the keyboard and shows the focus ring; its
// tooltip and spoken name are its own.
#include "ui/tokens/DynamicColor.h"

#include <QAbstractButton>

class HubGlyphButton final : public QAbstractButton {
public:
    // `glyph` is a PortalGlyph name drawn `size` logical pixels square;
    // `label` is what assistive technologies call it, as given; `tooltip` an
    // English source text, shown in the interface language.
    HubGlyphButton(const QString& glyph, double size, DynamicColor colour, const QString& label, const QString& tooltip,
                   QWidget* parent = nullptr);

    QString glyph() const { return m_glyph; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_glyph;
    double m_size;
    DynamicColor m_colour;
};
