#pragma once
// The commands of the status menu and the application's menus; the
// application implements every one.
enum class MenuAction {
    openSettings,
    checkForUpdates,
    toggleDictation,
    recordMeetingTranscript,
    openMeetingRecordings,
    showMeetingDetails,
    cancelDictation,
    startTranslation,
    fixPermissions,
    openHome,
    openHistory,
    showHomePage,
    showHistoryPage,
    showDictionaryPage,
    quit,
};
