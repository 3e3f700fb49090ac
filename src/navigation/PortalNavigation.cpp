#include "navigation/PortalNavigation.h"

using Decision = PortalCloseGuard::Decision;

PortalNavigation::PortalNavigation(HubPage start)
    : page(start == HubPage::preferences ? HubPage::home : start)
{
}

bool PortalNavigation::settingsOpen() const
{
    return std::any_of(overlays.begin(), overlays.end(), [](const Overlay& overlay) { return overlay.isSettings(); });
}

std::optional<PortalNavigation::Overlay> PortalNavigation::top() const
{
    if (overlays.isEmpty())
        return std::nullopt;
    return overlays.last();
}

QStringList PortalNavigation::sheetIDs() const
{
    QStringList ids;
    for (const Overlay& overlay : overlays) {
        if (overlay.sheet)
            ids.append(*overlay.sheet);
    }
    return ids;
}

PortalNavigation::Outcome PortalNavigation::go(const PortalDestination& destination, PortalCloseReason, bool hasDrafts,
                                               bool accountChanging)
{
    if (const auto* target = std::get_if<PortalDestination::Page>(&destination.place)) {
        if (target->page == HubPage::preferences)
            return goToSettings(section, std::nullopt, hasDrafts);
        return goToPage(target->page, destination, hasDrafts, accountChanging);
    }
    const auto& settings = std::get<PortalDestination::Settings>(destination.place);
    return goToSettings(settings.section, settings.anchor, hasDrafts);
}

PortalNavigation::Outcome PortalNavigation::goToPage(HubPage target, const PortalDestination& destination,
                                                     bool hasDrafts, bool accountChanging)
{
    if (overlays.isEmpty()) {
        if (page == target)
            return Outcome::unchanged();
        page = target;
        return Outcome::applied();
    }
    if (hasDrafts)
        return Outcome::refused(Decision::finishEditsAlert);
    if (settingsOpen() && accountChanging) {
        pending = PendingClose{destination};
        return Outcome::refused(Decision::signInAlert);
    }
    overlays.clear();
    anchor.reset();
    page = target;
    return Outcome::applied();
}

PortalNavigation::Outcome PortalNavigation::goToSettings(std::optional<SettingsSection> wanted,
                                                         const std::optional<QString>& wantedAnchor, bool hasDrafts)
{
    // A running sign-in never refuses: the dialog that holds it stays open.
    SettingsSection shown = section;
    if (wanted)
        shown = *wanted;
    else if (auto owner = SettingsSections::section(wantedAnchor))
        shown = *owner;
    if (!settingsOpen()) {
        if (!overlays.isEmpty()) {
            if (hasDrafts)
                return Outcome::refused(Decision::finishEditsAlert);
            overlays.clear();
        }
        overlays.append(Overlay::settings());
    }
    section = shown;
    anchor = wantedAnchor;
    if (wantedAnchor)
        ++anchorRequest;
    return Outcome::applied();
}

PortalNavigation::Outcome PortalNavigation::closeTop(PortalCloseReason, bool hasDrafts, bool accountChanging)
{
    if (overlays.isEmpty())
        return Outcome::unchanged();
    if (hasDrafts)
        return Outcome::refused(Decision::finishEditsAlert);
    if (overlays.last().isSettings()) {
        if (accountChanging) {
            pending = PendingClose{};
            return Outcome::refused(Decision::signInAlert);
        }
        anchor.reset();
    }
    // A sign-in never holds back the close of a sheet.
    overlays.removeLast();
    return Outcome::applied();
}

void PortalNavigation::removeSettings()
{
    overlays.removeIf([](const Overlay& overlay) { return overlay.isSettings(); });
    anchor.reset();
}

PortalNavigation::Outcome PortalNavigation::resolveSignIn(bool cancelSignIn)
{
    const std::optional<PendingClose> held = std::exchange(pending, std::nullopt);
    if (!cancelSignIn || !held)
        return Outcome::unchanged();
    removeSettings();
    if (held->go) {
        if (const auto* target = std::get_if<PortalDestination::Page>(&held->go->place);
            target && target->page != HubPage::preferences)
            page = target->page;
    }
    return Outcome::applied();
}

void PortalNavigation::select(SettingsSection newSection)
{
    section = newSection;
    anchor.reset();
}

PortalNavigation::Outcome PortalNavigation::presentSheet(const QString& id)
{
    if (sheetIDs().contains(id))
        return Outcome::unchanged();
    overlays.append(Overlay::sheetOf(id));
    return Outcome::applied();
}

PortalNavigation::Outcome PortalNavigation::dismissSheet(const QString& id)
{
    if (!sheetIDs().contains(id))
        return Outcome::unchanged();
    overlays.removeIf([&](const Overlay& overlay) { return overlay.sheet == id; });
    return Outcome::applied();
}

PortalNavigation::Outcome PortalNavigation::reopen()
{
    if (!overlays.isEmpty() || page == HubPage::home)
        return Outcome::unchanged();
    page = HubPage::home;
    return Outcome::applied();
}

bool PortalNavigation::routeEndsOtherActivity(const std::optional<Outcome>& outcome, const PortalNavigation& before,
                                              const PortalNavigation& after, bool windowWasShown)
{
    if (outcome && outcome->kind == Outcome::Kind::refused)
        return false;
    if (!windowWasShown)
        return true;
    if (!outcome || outcome->kind != Outcome::Kind::applied)
        return false;
    return before.page != after.page || before.overlays != after.overlays || before.section != after.section;
}
