#include "hub/settings/SettingsChip.h"

#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/HubFont.h"

#include <QHBoxLayout>
#include <QPainter>

SettingsChip::SettingsChip(const QString& text, const std::optional<QString>& leading, QWidget* trailing,
                           QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    using namespace Portal;
    setAccessibleName(text);
    auto* layout = new QHBoxLayout(this);
    // Less room on the trailing edge when a button sits there.
    layout->setContentsMargins(10, 0, trailing ? 4 : 10, 0);
    layout->setSpacing(6);
    if (leading)
        layout->addWidget(new PortalText(*leading, HubFont::make(12, QFont::DemiBold), color(Tokens::ink3)));
    auto* label = new PortalText(text, HubFont::make(13), color(Tokens::ink1));
    label->setLineLimit(1);
    layout->addWidget(label);
    if (trailing)
        layout->addWidget(trailing);
    setFixedHeight(int(height));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SettingsChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Portal::color(Portal::Tokens::fillTough).resolve(this));
    const QRectF frame = rect();
    painter.drawRoundedRect(frame, frame.height() / 2, frame.height() / 2);
}
