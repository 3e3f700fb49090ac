#include "hub/settings/SettingsGroup.h"

#include "ui/controls/PortalGroupHeader.h"
#include "ui/environment/PortalScrollAnchor.h"

#include <QVBoxLayout>

SettingsGroup::SettingsGroup(const QString& title, const QString& glyph, const std::optional<QString>& anchor,
                             QWidget* parent)
    : QWidget(parent)
{
    setObjectName(anchorFor(title, anchor));
    PortalScrollAnchor::attach(this, objectName());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PortalGroupHeader(title, glyph));
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    layout->addLayout(m_rows);
}

QString SettingsGroup::anchorFor(const QString& title, const std::optional<QString>& anchor)
{
    return anchor.value_or(QStringLiteral("settings-group-") + title);
}

void SettingsGroup::add(QWidget* widget)
{
    m_rows->addWidget(widget);
}
