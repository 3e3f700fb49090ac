#pragma once
// Whether dictation can work at all, as the first thing that stops it:
// permissions, then the trigger-key listener, then unfinished setup, then
// the connection.
enum class DictationReadiness { permissions, shortcut, setup, connection, ready };

namespace DictationReadinesses {
constexpr DictationReadiness evaluate(bool completedSetup, bool permissionsReady, bool shortcutReady,
                                      bool connectionReady)
{
    if (!(permissionsReady && shortcutReady))
        return permissionsReady ? DictationReadiness::shortcut : DictationReadiness::permissions;
    if (!completedSetup)
        return DictationReadiness::setup;
    return connectionReady ? DictationReadiness::ready : DictationReadiness::connection;
}
}
