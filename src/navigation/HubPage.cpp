#include "navigation/HubPage.h"

#include "product/L10n.h"

HubPage HubPages::forTab(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::home:
    case SettingsTab::setup:
        return HubPage::home;
    case SettingsTab::dictionary:
        return HubPage::dictionary;
    case SettingsTab::history:
        return HubPage::history;
    case SettingsTab::dictation:
    case SettingsTab::transcription:
    case SettingsTab::cleanup:
    case SettingsTab::advanced:
        break;
    }
    return HubPage::preferences;
}

QString HubPages::title(HubPage page)
{
    return L10n::show(enumRow(page).englishTitle.toString());
}

std::optional<QString> HubPages::shortcutDigit(HubPage page)
{
    const QStringView digit = enumRow(page).shortcutDigit;
    if (digit.isEmpty())
        return std::nullopt;
    return digit.toString();
}
