#pragma once
// The whole navigation state of the main window as one value: the page, what
// lies over it (the settings dialog and sheets, bottom first), the settings
// section and anchor, and a close held back by the sign-in alert. Every move
// goes through the operations below, which never touch the screen; the caller
// passes in whether an editor holds unfinished edits and whether a sign-in
// runs, on every call.
#include "navigation/PortalCloseGuard.h"
#include "navigation/PortalDestination.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

struct PortalNavigation {
    struct Overlay {
        // No sheet id: the settings dialog.
        std::optional<QString> sheet;
        static Overlay settings() { return {}; }
        static Overlay sheetOf(const QString& id) { return {id}; }
        bool isSettings() const { return !sheet.has_value(); }
        bool operator==(const Overlay&) const = default;
    };
    struct PendingClose {
        // None: close the top overlay; else finish this route.
        std::optional<PortalDestination> go;
        bool operator==(const PendingClose&) const = default;
    };
    struct Outcome {
        enum class Kind { refused, applied, unchanged } kind = Kind::unchanged;
        PortalCloseGuard::Decision decision = PortalCloseGuard::Decision::close; // refused only
        static Outcome applied() { return {Kind::applied}; }
        static Outcome unchanged() { return {Kind::unchanged}; }
        static Outcome refused(PortalCloseGuard::Decision decision) { return {Kind::refused, decision}; }
        bool operator==(const Outcome&) const = default;
    };

    HubPage page = HubPage::home; // never preferences
    QList<Overlay> overlays;
    SettingsSection section = SettingsSections::initial;
    std::optional<QString> anchor;
    int anchorRequest = 0;
    std::optional<PendingClose> pending;

    PortalNavigation() = default;
    explicit PortalNavigation(HubPage start);
    bool operator==(const PortalNavigation&) const = default;

    bool isCovered() const { return !overlays.isEmpty(); }
    bool settingsOpen() const;
    std::optional<Overlay> top() const;
    QStringList sheetIDs() const;

    Outcome go(const PortalDestination& destination, PortalCloseReason reason, bool hasDrafts, bool accountChanging);
    Outcome closeTop(PortalCloseReason reason, bool hasDrafts, bool accountChanging);
    Outcome resolveSignIn(bool cancelSignIn);
    void dropPending() { pending.reset(); }
    // Changing section inside the open dialog is no close: never guarded.
    void select(SettingsSection newSection);
    void consumeAnchor() { anchor.reset(); }
    Outcome presentSheet(const QString& id);
    Outcome dismissSheet(const QString& id);
    Outcome reopen();

    // Whether a route that brought the window forward should end what else
    // was going on (onboarding, a microphone test): never after a refusal;
    // always when the window was not on screen; otherwise only when the
    // page, the overlays or the section really changed.
    static bool routeEndsOtherActivity(const std::optional<Outcome>& outcome, const PortalNavigation& before,
                                       const PortalNavigation& after, bool windowWasShown);

private:
    Outcome goToPage(HubPage target, const PortalDestination& destination, bool hasDrafts, bool accountChanging);
    Outcome goToSettings(std::optional<SettingsSection> wanted, const std::optional<QString>& wantedAnchor,
                         bool hasDrafts);
    void removeSettings();
};
