#include "hub/settings/SettingsNote.h"

#include "product/L10n.h"
#include "ui/type/PortalTextStyle.h"

SettingsNote::SettingsNote(const QString& shown, DynamicColor colour, QWidget* parent)
    : PortalText(shown, Portal::TextStyle::secondary, colour, parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

SettingsNote* SettingsNote::english(const QString& text, DynamicColor colour)
{
    return new SettingsNote(L10n::show(text), colour);
}
