#pragma once
// A round glyph button of the overlay: the bar's stop and cancel buttons, the
// result card's close button and the chips' chevron. The circle takes the click.
#include <QAbstractButton>

class CircleButton : public QAbstractButton {
    Q_OBJECT
public:
    CircleButton(const QString& icon, double diameter, double glyph, const QColor& fill, const QColor& glyphColour,
                 QWidget* parent = nullptr);

    QSize sizeHint() const override;
    bool hitButton(const QPoint& pos) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    double m_diameter;
    double m_glyph;
    QColor m_fill;
    QColor m_glyphColour;
};
