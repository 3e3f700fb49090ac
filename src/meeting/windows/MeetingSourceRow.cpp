#include "meeting/windows/MeetingSourceRow.h"

#include "product/L10n.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/controls/PortalText.h"
#include "ui/surfaces/PortalSurface.h"
#include "ui/tokens/PortalColor.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int padding = 12;
constexpr int glyphWidth = 18;
constexpr int markSide = 16;

}

MeetingSourceRow::MeetingSourceRow(const MeetingAudioSource& source, const QString& detail, const QString& glyph,
                                   QWidget* parent)
    : QAbstractButton(parent)
    , m_source(source)
    , m_glyph(glyph)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(source.summary());
    setCheckable(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding + glyphWidth + 10, padding, padding + markSide + 10, padding);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* title
        = new PortalText(source.summary(), Portal::TextStyle::settingTitle, Portal::color(Portal::Tokens::ink1));
    auto* line = new PortalText(L10n::show(detail), Portal::TextStyle::secondary, Portal::color(Portal::Tokens::ink2));
    for (QWidget* child : {static_cast<QWidget*>(title), static_cast<QWidget*>(line)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(title);
    column->addWidget(line);
    row->addLayout(column, 1);
    // The detail wraps: the row is as tall as its text needs at its width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MeetingSourceRow::setSelected(bool selected)
{
    m_selected = selected;
    // Assistive technologies read a checked button as the selected choice.
    setChecked(selected);
    update();
}

void MeetingSourceRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto fill = Portal::color(m_selected ? Portal::Tokens::greenSoft : Portal::Tokens::card).resolve(this);
    const auto edge = Portal::color(m_selected ? Portal::Tokens::greenText : Portal::Tokens::line).resolve(this);
    PortalSurface::paint(painter, QRectF(rect()), 8, fill, edge);
    PortalGlyph::paint(painter, m_glyph, QRectF(padding, padding + 1, glyphWidth, glyphWidth),
                       Portal::color(Portal::Tokens::ink1).resolve(this));
    const QRectF mark(width() - padding - markSide, padding + 2, markSide, markSide);
    if (m_selected) {
        const QColor green = Portal::color(Portal::Tokens::greenText).resolve(this);
        painter.setPen(QPen(green, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(mark.adjusted(0.75, 0.75, -0.75, -0.75));
        painter.setPen(Qt::NoPen);
        painter.setBrush(green);
        painter.drawEllipse(mark.adjusted(4, 4, -4, -4));
    } else {
        painter.setPen(QPen(Portal::color(Portal::Tokens::ink3).resolve(this), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(mark.adjusted(0.75, 0.75, -0.75, -0.75));
    }
}
