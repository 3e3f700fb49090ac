#include "hub/settings/SettingsSectionHeader.h"

#include "hub/settings/SettingsDrawnControls.h"
#include "product/L10n.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/PortalTextStyle.h"

#include <QVBoxLayout>

SettingsSectionHeader::SettingsSectionHeader(SettingsSection section, const std::optional<QString>& lead,
                                             std::optional<SettingsControl> leadControl, QWidget* parent)
    : QWidget(parent)
{
    using namespace Portal;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 36, 0);
    layout->setSpacing(4);
    auto* heading = new PortalText(L10n::show(title(section)), TextStyle::sectionTitle, color(Tokens::ink1));
    layout->addWidget(heading);
    if (lead) {
        m_lead = new PortalText(*lead, TextStyle::secondary, color(Tokens::ink3));
        m_lead->setMaximumTextWidth(560);
        layout->addWidget(m_lead);
        SettingsDrawnControls::mark(m_lead, leadControl);
    }
}
