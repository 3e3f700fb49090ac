#include "ui/controls/KeyCaps.h"

#include "product/L10n.h"
#include "ui/controls/KeyCap.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"

#include <QHBoxLayout>

namespace {

PortalText* smallText(const QString& text)
{
    auto* shown
        = new PortalText(text, HubFont::make(Portal::Metrics::keyCapCaptionFont), Portal::color(Portal::Tokens::ink4));
    shown->setLineLimit(1);
    shown->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return shown;
}

}

KeyCaps::KeyCaps(const QStringList& keys, const std::optional<QString>& joiner, const std::optional<QString>& caption,
                 QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(Portal::Metrics::keyCapGap));
    for (qsizetype index = 0; index < keys.size(); ++index) {
        if (index > 0 && joiner)
            row->addWidget(smallText(*joiner), 0, Qt::AlignVCenter);
        row->addWidget(new KeyCap(keys[index]), 0, Qt::AlignVCenter);
    }
    if (caption)
        row->addWidget(smallText(L10n::show(*caption)), 0, Qt::AlignVCenter);
    row->addStretch();
    QStringList spoken = keys;
    if (caption)
        spoken.append(L10n::show(*caption));
    setAccessibleName(spoken.join(u' '));
}

QStringList KeyCaps::shownParts() const
{
    QStringList parts;
    for (const QObject* child : children()) {
        if (const auto* cap = dynamic_cast<const KeyCap*>(child))
            parts.append(cap->verbatim());
        else if (const auto* text = dynamic_cast<const PortalText*>(child))
            parts.append(text->text());
    }
    return parts;
}
