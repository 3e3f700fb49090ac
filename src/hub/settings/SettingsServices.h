#pragma once
// What the settings sections reach beyond the stores of the main window: the
// shell's login item, updater actions and installed-copies notice, the
// desktop's settings pages, the sound preview, and the views of other parts
// the sections embed (the connection settings, the shortcut picker, sheets).
// The application fills it in; every default does nothing, and a view not
// given leaves its place in the section empty.
#include <QString>
#include <functional>
#include <optional>

class QObject;
class QWidget;

struct SettingsServices {
    using ViewFactory = std::function<QWidget*()>;
    // A sheet's content, given how it closes itself.
    using SheetFactory = std::function<QWidget*(std::function<void()> dismiss)>;

    // Launch at login: the system's answers, and the change, which returns
    // the failure's text when the system refused it.
    std::function<bool()> launchRequested = [] { return false; };
    std::function<bool()> launchNeedsApproval = [] { return false; };
    std::function<std::optional<QString>(bool)> setLaunchAtLogin = [](bool) { return std::nullopt; };
    std::function<void()> openLoginItems = [] {};
    // The desktop's language and region settings.
    std::function<void()> openLanguageSettings = [] {};
    // The start cue, then the stop cue.
    std::function<void()> previewSounds = [] {};

    // The updater's actions (its state is the context's snapshot).
    std::function<void()> restartToUpdate = [] {};
    std::function<void()> checkForUpdates = [] {};
    std::function<void(bool)> setAutomaticallyChecks = [](bool) {};
    std::function<void(bool)> setAutomaticallyDownloads = [](bool) {};
    std::function<bool()> updateInstalling = [] { return false; };
    // Calls `changed` after every published change of the updater or the
    // installed copies, for as long as `receiver` lives.
    std::function<void(QObject* receiver, std::function<void()> changed)> observeUpdates
        = [](QObject*, std::function<void()>) {};

    // The notice about other installed copies; null when none needs attention.
    ViewFactory installedCopiesNotice;
    std::function<void()> refreshInstalledCopies = [] {};

    // Views of other parts, each made when its section is built.
    ViewFactory connectionSettings;
    ViewFactory shortcutPicker;
    ViewFactory fnConflictNotice;
    ViewFactory translationFavorites;
    // The reset row: whether it is disabled, and what it calls after the
    // user confirmed.
    std::function<QWidget*(bool disabled, std::function<void()> request)> resetAppSection;
    // Sheets: the Fn setup guide, the language picker, the rewrite-prompt editor.
    SheetFactory fnSetupGuide;
    SheetFactory languagePicker;
    SheetFactory rewritePromptEditor;
};
