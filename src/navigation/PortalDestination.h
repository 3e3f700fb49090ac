#pragma once
// A place in the main window: a page with nothing over it, or the settings
// dialog at a section (none: the anchor's section, else the one shown last)
// and an anchor to scroll to.
#include "navigation/HubPage.h"
#include "navigation/SettingsSection.h"

#include <QString>
#include <optional>
#include <variant>

struct PortalDestination {
    struct Page {
        HubPage page;
        bool operator==(const Page&) const = default;
    };
    struct Settings {
        std::optional<SettingsSection> section;
        std::optional<QString> anchor;
        bool operator==(const Settings&) const = default;
    };

    std::variant<Page, Settings> place;

    static PortalDestination page(HubPage page) { return {Page{page}}; }
    static PortalDestination settings(std::optional<SettingsSection> section, std::optional<QString> anchor = {})
    {
        return {Settings{section, std::move(anchor)}};
    }

    bool operator==(const PortalDestination&) const = default;
};
