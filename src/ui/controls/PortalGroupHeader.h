#pragma once
// The small heading that opens a group of setting rows: a glyph and a title
// in the quiet ink, a hairline under them across the full width.
#include "ui/tokens/PortalMetrics.h"

#include <QWidget>

class PortalGroupHeader : public QWidget {
public:
    // `title` is an English source text, shown in the interface language;
    // `glyph` names an icon of PortalGlyph.
    PortalGroupHeader(const QString& title, const QString& glyph, double topSpacing = Portal::Metrics::groupTopSpacing,
                      QWidget* parent = nullptr);

    QString title() const { return m_title; }
    double topSpacing() const { return m_topSpacing; }
    // Where the hairline lies.
    QRectF ruleRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    double contentHeight() const;

    QString m_title;
    QString m_glyph;
    double m_topSpacing;
};
