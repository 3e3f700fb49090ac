#pragma once
// Overlay text over several lines at a fixed width, cut after a number of
// lines with an ellipsis (the error message, the result card's status and
// warning lines).
#include <QWidget>

class WrappedText : public QWidget {
    Q_OBJECT
public:
    WrappedText(const QString& text, const QFont& font, const QColor& colour, int lineLimit, double width,
                QWidget* parent = nullptr);

    // The height of the text at `width` with at most `lineLimit` lines.
    static double height(const QString& text, const QFont& font, double width, int lineLimit);

    const QString& text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_colour;
    int m_lineLimit;
    double m_width;
};
