#pragma once
// Why something open in the main window is closed or left.
#include "core/EnumTable.h"

enum class PortalCloseReason { closeButton, escape, scrim, pageShortcut, route };

struct PortalCloseReasonRow {
    PortalCloseReason value;
    QStringView raw;
};

template <>
struct EnumTable<PortalCloseReason> {
    static constexpr std::array<PortalCloseReasonRow, 5> rows{{
        {PortalCloseReason::closeButton, u"closeButton"},
        {PortalCloseReason::escape, u"escape"},
        {PortalCloseReason::scrim, u"scrim"},
        {PortalCloseReason::pageShortcut, u"pageShortcut"},
        {PortalCloseReason::route, u"route"},
    }};
};
static_assert(enumRowsInDeclarationOrder<PortalCloseReason>());
