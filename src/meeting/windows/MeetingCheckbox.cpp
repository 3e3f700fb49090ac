#include "meeting/windows/MeetingCheckbox.h"

#include "product/L10n.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/surfaces/PortalSurface.h"
#include "ui/tokens/PortalColor.h"

#include <QFontMetricsF>
#include <QPainter>

MeetingCheckbox::MeetingCheckbox(const QString& title, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(L10n::show(title));
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractButton::toggled, this, qOverload<>(&QWidget::update));
}

QRectF MeetingCheckbox::textRect(double width) const
{
    const double left = boxSide + gap;
    const QFontMetricsF metrics(Portal::TextStyle::body.font());
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, std::max(1.0, width - left), 10'000),
                                               Qt::TextWordWrap | Qt::AlignLeft, text());
    return QRectF(left, 0, std::max(1.0, width - left), std::max(bounds.height(), Portal::TextStyle::body.lineHeight));
}

QSize MeetingCheckbox::sizeHint() const
{
    const QFontMetricsF metrics(Portal::TextStyle::body.font());
    const double width = boxSide + gap + metrics.horizontalAdvance(text()) + 1;
    return QSize(int(std::ceil(width)), int(std::ceil(Portal::TextStyle::body.lineHeight)));
}

int MeetingCheckbox::heightForWidth(int width) const
{
    return int(std::ceil(textRect(width).height()));
}

void MeetingCheckbox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.45);
    const QRectF box(0.5, (Portal::TextStyle::body.lineHeight - boxSide) / 2, boxSide - 1, boxSide - 1);
    if (isChecked()) {
        PortalSurface::paint(painter, box, 4, Portal::color(Portal::Tokens::green).resolve(this));
        PortalGlyph::paint(painter, QStringLiteral("checkmark"), box.adjusted(2.5, 2.5, -2.5, -2.5), Qt::white);
    } else {
        PortalSurface::paint(painter, box, 4, Portal::color(Portal::Tokens::card).resolve(this),
                             Portal::color(Portal::Tokens::lineStrong).resolve(this));
    }
    painter.setFont(Portal::TextStyle::body.font());
    painter.setPen(Portal::color(Portal::Tokens::ink1).resolve(this));
    painter.drawText(textRect(width()), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
}
