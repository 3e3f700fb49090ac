#include "ui/type/PortalTextRun.h"

#include <QCache>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

namespace {

// The glyphs of one shaped line, placed from its top left corner.
struct Run {
    QList<QGlyphRun> glyphs;
    double height = 0;
    double width = 0;
};

// The shaped lines by face and text (main thread only, as painting is).
Run& runOf(const QFont& font, const QString& text)
{
    static QCache<QString, Run> runs(2000);
    const QString key = font.key() + QChar(0x1F) + text;
    if (Run* kept = runs.object(key))
        return *kept;
    auto* run = new Run;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout.endLayout();
    run->glyphs = layout.glyphRuns();
    const QFontMetricsF metrics(font);
    run->height = metrics.height();
    run->width = line.isValid() ? line.naturalTextWidth() : 0;
    runs.insert(key, run);
    return *run;
}

}

namespace PortalTextRun {

double width(const QFont& font, const QString& text)
{
    return runOf(font, text).width;
}

void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QFont& font, const QString& text)
{
    if (text.isEmpty())
        return;
    const Run& run = runOf(font, text);
    double x = rect.left();
    if (alignment & Qt::AlignHCenter)
        x += (rect.width() - run.width) / 2;
    else if (alignment & Qt::AlignRight)
        x += rect.width() - run.width;
    double y = rect.top();
    if (alignment & Qt::AlignVCenter)
        y += (rect.height() - run.height) / 2;
    else if (alignment & Qt::AlignBottom)
        y = rect.bottom() - run.height;
    const bool fits = run.width <= rect.width() + 0.5;
    if (!fits) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    for (const QGlyphRun& glyphs : run.glyphs)
        painter.drawGlyphRun(QPointF(x, y), glyphs);
    if (!fits)
        painter.restore();
}

}
