#include "hub/settings/SettingsNavItem.h"

#include "hub/settings/SettingsKit.h"
#include "product/L10n.h"
#include "ui/controls/PortalFocusRing.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/controls/PortalHoverState.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/PortalTextRun.h"
#include "ui/type/PortalTextStyle.h"

#include <QKeyEvent>
#include <QPainter>
#include <cmath>

SettingsNavItem::SettingsNavItem(SettingsSection section, QWidget* parent)
    : QAbstractButton(parent)
    , m_section(section)
    , m_hover(new PortalHoverState(this))
{
    setObjectName(QStringLiteral("settings-nav-") + rawValue(section));
    setText(L10n::show(title(section)));
    setAccessibleName(text());
    setFocusPolicy(Qt::StrongFocus);
    // Checked is how assistive technologies hear which section is selected.
    setCheckable(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SettingsNavItem::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    setChecked(selected);
    update();
}

QSize SettingsNavItem::sizeHint() const
{
    using namespace Portal::Metrics;
    const double titleWidth = PortalTextRun::width(Portal::TextStyle::navLabel.font(), text());
    return QSize(int(std::ceil(2 * navItemPadding + navGlyph + 3 + navItemGap + titleWidth)), int(navItemHeight));
}

bool SettingsNavItem::hitButton(const QPoint& position) const
{
    // The whole pill answers, not only its text.
    return rect().contains(position);
}

void SettingsNavItem::paintEvent(QPaintEvent*)
{
    using namespace Portal;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = rect();
    PortalFocusRing::paint(painter, this, pill, Radius::nav);
    const bool hovering = m_hover->hovered();
    // The hover fill fades in and out; the selection's fill does not.
    QColor fill = color(m_selected ? Tokens::greenSel : Tokens::hover).resolve(this);
    if (!m_selected)
        fill.setAlphaF(float(fill.alphaF() * m_hover->progress()));
    if (fill.alphaF() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(pill, Radius::nav, Radius::nav);
    }
    const double glyphBox = Metrics::navGlyph + 3;
    const QColor glyphColour = color(m_selected       ? Tokens::greenText
                                         : hovering ? Tokens::ink2
                                                    : Tokens::ink3)
                                   .resolve(this);
    const double glyphSize = Metrics::navGlyph - 2;
    const QRectF glyph(Metrics::navItemPadding + (glyphBox - glyphSize) / 2, (height() - glyphSize) / 2, glyphSize,
                       glyphSize);
    PortalGlyph::paint(painter, SettingsKit::glyph(symbol(m_section)), glyph, glyphColour);
    const double textLeft = Metrics::navItemPadding + glyphBox + Metrics::navItemGap;
    painter.setPen(color(m_selected || hovering ? Tokens::ink1 : Tokens::ink2).resolve(this));
    PortalTextRun::draw(painter, QRectF(textLeft, 0, width() - textLeft - Metrics::navItemPadding, height()),
                        Qt::AlignLeft | Qt::AlignVCenter, TextStyle::navLabel.font(), text());
}

void SettingsNavItem::keyPressEvent(QKeyEvent* event)
{
    const int offset = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    if (offset != 0 && onArrow && onArrow(offset)) {
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SettingsNavItem::nextCheckState()
{
    // A click asks the modal stack to select; the selection comes back through setSelected.
}
