#pragma once
// The pages of the main window. Preferences is not a page of its own: going
// to it opens the settings dialog over the page shown.
#include "core/EnumTable.h"
#include "navigation/SettingsTab.h"

enum class HubPage { home, history, dictionary, preferences };

struct HubPageRow {
    HubPage value;
    QStringView raw;
    QStringView englishTitle; // shown through L10n::show
    QStringView symbol;
    QStringView shortcutDigit; // empty: no page shortcut
    SettingsTab tab; // the shell tab kept in step with the page
};

template <>
struct EnumTable<HubPage> {
    static constexpr std::array<HubPageRow, 4> rows{{
        {HubPage::home, u"home", u"Home", u"house", u"1", SettingsTab::home},
        {HubPage::history, u"history", u"History", u"clock", u"2", SettingsTab::history},
        {HubPage::dictionary, u"dictionary", u"Dictionary", u"character.book.closed", u"3", SettingsTab::dictionary},
        {HubPage::preferences, u"preferences", u"Preferences", u"slider.horizontal.3", u"", SettingsTab::dictation},
    }};
};
static_assert(enumRowsInDeclarationOrder<HubPage>());

namespace HubPages {
// The pages of the rail and of the Window menu, in order.
inline constexpr std::array<HubPage, 3> railPages{HubPage::home, HubPage::history, HubPage::dictionary};
// The page a shell tab leads to; the settings tabs lead to preferences.
HubPage forTab(SettingsTab tab);
// The page's title in the interface language.
QString title(HubPage page);
std::optional<QString> shortcutDigit(HubPage page);
}

inline SettingsTab tab(HubPage page)
{
    return enumRow(page).tab;
}
inline QString symbol(HubPage page)
{
    return enumRow(page).symbol.toString();
}
