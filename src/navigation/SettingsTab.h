#pragma once
// The older names of the main window's places: the value of the "--show"
// launch option, of the "tab" entry of an open-settings request and of the
// routing state's tab. Each is mapped to a page or a settings section when
// it is routed (PortalRoute).
#include "core/EnumTable.h"

enum class SettingsTab { home, setup, dictation, transcription, cleanup, dictionary, history, advanced };

struct SettingsTabRow {
    SettingsTab value;
    QStringView raw;
    QStringView title;
    QStringView icon;
};

template <>
struct EnumTable<SettingsTab> {
    static constexpr std::array<SettingsTabRow, 8> rows{{
        {SettingsTab::home, u"home", u"Home", u"house"},
        {SettingsTab::setup, u"setup", u"Setup", u"checklist"},
        {SettingsTab::dictation, u"dictation", u"Dictation", u"keyboard"},
        {SettingsTab::transcription, u"transcription", u"Transcription", u"waveform"},
        {SettingsTab::cleanup, u"cleanup", u"Clean-up", u"sparkles"},
        {SettingsTab::dictionary, u"dictionary", u"Dictionary", u"character.book.closed"},
        {SettingsTab::history, u"history", u"History", u"clock"},
        {SettingsTab::advanced, u"advanced", u"Advanced", u"gearshape.2"},
    }};
};
static_assert(enumRowsInDeclarationOrder<SettingsTab>());

inline QString icon(SettingsTab tab)
{
    return enumRow(tab).icon.toString();
}
