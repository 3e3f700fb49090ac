#pragma once
// Whether the user is looking at or editing settings, handed to the update
// driver so that a restart to update waits: an open menu or a visible window
// counts as looking; an unsaved edit, an attached sheet or a modal window as
// editing.
struct UpdateEditingState {
    bool settingsVisible = false;
    bool settingsEditing = false;

    static constexpr UpdateEditingState compute(bool statusMenuOpen, bool settingsWindowVisible,
                                                bool onboardingWindowVisible, bool hasDrafts,
                                                bool settingsSheetAttached, bool onboardingSheetAttached,
                                                bool appModalWindow)
    {
        return {statusMenuOpen || settingsWindowVisible || onboardingWindowVisible,
                hasDrafts || settingsSheetAttached || onboardingSheetAttached || appModalWindow};
    }
    friend bool operator==(const UpdateEditingState&, const UpdateEditingState&) = default;
};
