#include "hub/onboarding/OnboardingSymbols.h"

#include "ui/controls/PortalGlyph.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace OnboardingSymbols {

namespace {

// Names shown by one of the product's glyphs.
const QHash<QString, QString>& glyphs()
{
    static const QHash<QString, QString> table{
        {u"waveform.and.mic"_s, u"microphone"_s},
        {u"person.crop.circle"_s, u"person-circle"_s},
        {u"hand.raised"_s, u"lock"_s},
        {u"mic"_s, u"mic"_s},
        {u"mic.fill"_s, u"mic"_s},
        {u"keyboard"_s, u"keyboard"_s},
        {u"text.bubble"_s, u"bubble"_s},
        {u"questionmark.circle"_s, u"question-circle"_s},
        {u"chevron.down"_s, u"chevron-down"_s},
        {u"chevron.right"_s, u"chevron-right"_s},
        {u"cursorarrow.click"_s, u"pencil-line"_s},
        {u"accessibility"_s, u"person-circle"_s},
        {u"checkmark"_s, u"checkmark"_s},
        {u"speaker"_s, u"mic"_s},
    };
    return table;
}

QPen strokePen(const QColor& colour, const QRectF& rect)
{
    QPen pen(colour, std::max(1.0, rect.width() / 11));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void tick(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    QPainterPath path;
    path.moveTo(rect.left() + rect.width() * 0.28, rect.top() + rect.height() * 0.52);
    path.lineTo(rect.left() + rect.width() * 0.44, rect.top() + rect.height() * 0.67);
    path.lineTo(rect.left() + rect.width() * 0.72, rect.top() + rect.height() * 0.36);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(strokePen(colour, rect));
    painter.drawPath(path);
}

}

void paint(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour, const QColor& contrast)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner
        = rect.adjusted(rect.width() * 0.06, rect.height() * 0.06, -rect.width() * 0.06, -rect.height() * 0.06);
    if (const auto glyph = glyphs().constFind(name); glyph != glyphs().constEnd()) {
        PortalGlyph::paint(painter, *glyph, rect, colour);
    } else if (name == u"checkmark.circle.fill") {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(inner);
        tick(painter, inner, contrast);
    } else if (name == u"checkmark.circle" || name == u"plus.circle") {
        painter.setPen(strokePen(colour, rect));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(inner);
        if (name == u"checkmark.circle") {
            tick(painter, inner, colour);
        } else {
            const QPointF centre = inner.center();
            const double arm = inner.width() * 0.24;
            painter.drawLine(QPointF(centre.x() - arm, centre.y()), QPointF(centre.x() + arm, centre.y()));
            painter.drawLine(QPointF(centre.x(), centre.y() - arm), QPointF(centre.x(), centre.y() + arm));
        }
    } else if (name == u"waveform") {
        painter.setPen(strokePen(colour, rect));
        const double heights[] = {0.3, 0.7, 1.0, 0.55, 0.8, 0.35};
        const int bars = int(std::size(heights));
        for (int index = 0; index < bars; ++index) {
            const double x = inner.left() + inner.width() * (index + 0.5) / bars;
            const double half = inner.height() * heights[index] / 2;
            painter.drawLine(QPointF(x, inner.center().y() - half), QPointF(x, inner.center().y() + half));
        }
    } else if (name == u"arrow.right") {
        painter.setPen(strokePen(colour, rect));
        const double y = inner.center().y();
        painter.drawLine(QPointF(inner.left(), y), QPointF(inner.right(), y));
        painter.drawLine(QPointF(inner.right(), y),
                         QPointF(inner.right() - inner.width() * 0.4, y - inner.height() * 0.35));
        painter.drawLine(QPointF(inner.right(), y),
                         QPointF(inner.right() - inner.width() * 0.4, y + inner.height() * 0.35));
    } else if (name == u"chevron.up.chevron.down") {
        painter.setPen(strokePen(colour, rect));
        const double x = inner.center().x();
        const double arm = inner.width() * 0.3;
        painter.drawPolyline(QPolygonF{{x - arm, inner.top() + inner.height() * 0.4},
                                       {x, inner.top()},
                                       {x + arm, inner.top() + inner.height() * 0.4}});
        painter.drawPolyline(QPolygonF{{x - arm, inner.bottom() - inner.height() * 0.4},
                                       {x, inner.bottom()},
                                       {x + arm, inner.bottom() - inner.height() * 0.4}});
    } else if (name == u"arrow.up.left.and.arrow.down.right") {
        painter.setPen(strokePen(colour, rect));
        painter.drawLine(inner.topLeft(), inner.bottomRight());
        const double arm = inner.width() * 0.38;
        painter.drawPolyline(
            QPolygonF{{inner.left(), inner.top() + arm}, inner.topLeft(), {inner.left() + arm, inner.top()}});
        painter.drawPolyline(QPolygonF{
            {inner.right(), inner.bottom() - arm}, inner.bottomRight(), {inner.right() - arm, inner.bottom()}});
    }
    painter.restore();
}

}
