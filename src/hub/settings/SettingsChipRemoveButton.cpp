#include "hub/settings/SettingsChipRemoveButton.h"

#include "product/L10n.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/tokens/PortalColor.h"

#include <QPainter>

SettingsChipRemoveButton::SettingsChipRemoveButton(const QString& label, QWidget* parent)
    : QAbstractButton(parent)
{
    setAccessibleName(label);
    setToolTip(L10n::show(QStringLiteral("Remove")));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFixedSize(side, side);
}

void SettingsChipRemoveButton::paintEvent(QPaintEvent*)
{
    using namespace Portal;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovering) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color(Tokens::hover).resolve(this));
        painter.drawEllipse(QRectF(rect()));
    }
    const double glyph = 8.5;
    PortalGlyph::paint(painter, QStringLiteral("cross"), QRectF((side - glyph) / 2, (side - glyph) / 2, glyph, glyph),
                       color(m_hovering ? Tokens::ink1 : Tokens::ink3).resolve(this));
}

void SettingsChipRemoveButton::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SettingsChipRemoveButton::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}
