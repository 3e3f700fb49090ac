#pragma once
// The value of an insights figure: each number followed by its unit ("1 hr
// 23 min"), the numbers in a text style and colour, the units smaller in
// ink2, all on one first baseline. The numbers show `progress` of their
// value, so a count-up redraws this view alone; digits take equal widths, so
// the units do not move while the numbers rise. A value too wide for its
// width shrinks to 0.7 of its size before it is cut. No parts: an em dash.
#include "usage/InsightsNumber.h"

#include "ui/tokens/DynamicColor.h"
#include "ui/type/PortalTextStyle.h"

#include <QList>
#include <QLocale>
#include <QWidget>

class InsightsValueView : public QWidget {
public:
    InsightsValueView(const Portal::TextStyle& style, DynamicColor colour, QWidget* parent = nullptr);

    void setParts(const QList<InsightsNumber>& parts);
    void setProgress(double progress);
    void setColour(DynamicColor colour);
    void setLocale(const QLocale& locale);
    double progress() const { return m_progress; }

    // The texts drawn at the current progress, number and unit alternating.
    QStringList pieces() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Piece {
        QString text;
        bool number = false;
        double gapAfter = 0;
    };
    QList<Piece> layoutPieces(double progress) const;
    double naturalWidth() const;
    double pieceWidth(const Piece& piece) const;

    Portal::TextStyle m_style;
    QFont m_numberFont;
    QFont m_unitFont;
    DynamicColor m_colour;
    QLocale m_locale;
    QList<InsightsNumber> m_parts;
    double m_progress = 1;
};
