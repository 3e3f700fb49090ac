#pragma once
// One numbered request to the main window: go somewhere (and why whatever is
// open would close), or bring the window back. Ids only grow, so the window
// can tell a request it has already handled.
#include "navigation/PortalCloseReason.h"
#include "navigation/PortalDestination.h"

#include <variant>

struct PortalRouteRequest {
    struct Go {
        PortalDestination destination;
        PortalCloseReason reason;
        bool operator==(const Go&) const = default;
    };
    struct Reopen {
        bool operator==(const Reopen&) const = default;
    };

    qint64 id = 0;
    std::variant<Go, Reopen> kind;

    bool operator==(const PortalRouteRequest&) const = default;
};
