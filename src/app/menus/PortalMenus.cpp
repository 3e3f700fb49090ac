#include "app/menus/PortalMenus.h"

#include "product/L10n.h"

namespace PortalMenus {

namespace {

MenuEntry item(const QString& english, std::optional<MenuAction> action, bool enabled = true)
{
    return MenuEntry{false, L10n::show(english), action, enabled, {}};
}

}

QList<MenuEntry> statusItems(const StatusState& state)
{
    using Phase = DictationController::Phase;
    QList<MenuEntry> entries;
    entries.append(MenuEntry{false, state.statusTitle, std::nullopt, false, {}});
    if (!state.hotkeyRunning)
        entries.append(item(state.accessibilityGranted ? QStringLiteral("Check shortcut setup…")
                                                       : QStringLiteral("Check Accessibility access…"),
                            MenuAction::fixPermissions));
    entries.append(MenuEntry::line());
    if (state.phase == Phase::idle || state.phase == Phase::recording)
        entries.append(item(state.phase == Phase::recording ? QStringLiteral("Finish Dictation")
                                                            : QStringLiteral("Start Dictation"),
                            MenuAction::toggleDictation));
    if (state.phase == Phase::idle)
        entries.append(item(QStringLiteral("Record Meeting Transcript"), MenuAction::recordMeetingTranscript));
    if (state.phase == Phase::recording && state.meetingDetailsAvailable)
        entries.append(item(QStringLiteral("Meeting details"), MenuAction::showMeetingDetails));
    entries.append(item(QStringLiteral("Meeting recordings"), MenuAction::openMeetingRecordings));
    if (state.recoveryAvailable)
        entries.append(item(QStringLiteral("Recover Saved Recording…"), MenuAction::openHistory));
    entries.append(item(QStringLiteral("Start Translation to ") + state.translationLanguageNative,
                        MenuAction::startTranslation, state.phase == Phase::idle));
    entries.append(MenuEntry::line());
    entries.append(item(QStringLiteral("Open Talvenora Quive"), MenuAction::openHome));
    entries.append(item(QStringLiteral("Settings…"), MenuAction::openSettings));
    if (state.updateReady && state.hasDrafts)
        entries.append(item(QStringLiteral("Save, add or clear unfinished edits to update"), std::nullopt, false));
    entries.append(item(QStringLiteral("Check for Updates…"), MenuAction::checkForUpdates));
    entries.append(MenuEntry::line());
    MenuEntry quit = item(QStringLiteral("Quit Talvenora Quive"), MenuAction::quit);
    quit.key = QStringLiteral("q");
    entries.append(quit);
    return entries;
}

}
