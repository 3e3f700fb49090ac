#pragma once
// One line of overlay text: its ideal width is the text's, optionally capped
// (the status detail, the learned term, a chip name) or fixed (the live
// preview); a capped or fixed text is elided where the mode says.
#include <QWidget>
#include <optional>

class OverlayText : public QWidget {
    Q_OBJECT
public:
    OverlayText(const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void setElide(Qt::TextElideMode mode) { m_elide = mode; }
    // At most `width` wide; narrower when the text is.
    void setMaximumTextWidth(double width);
    // Exactly `width` wide, the text aligned to the leading edge.
    void setFixedTextWidth(double width);
    // The text as drawn at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_colour;
    Qt::TextElideMode m_elide = Qt::ElideRight;
    std::optional<double> m_maximum;
    std::optional<double> m_fixed;
};
