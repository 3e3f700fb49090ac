#pragma once
// A starting state for the main window's pages, set by a host that draws them
// in states a person reaches only by clicking (a sheet open, a filter chosen,
// a toast showing, a page scrolled to one card). Pages take it as their
// starting state only; the default seed sets nothing, and a page given it
// looks exactly as it does without one.
#include "core/EnumTable.h"
#include "ui/controls/PortalToastMessage.h"

#include <QString>
#include <optional>
#include <variant>

struct PortalPageSeed {
    enum class HistoryFilter { all, dictations, translations };

    // A sheet of the dictionary page shown open.
    struct AddWord {
        QString text;
        bool operator==(const AddWord&) const = default;
    };
    struct AddRule {
        QString written;
        QString spoken;
        bool operator==(const AddRule&) const = default;
    };
    struct ManageWords {
        bool operator==(const ManageWords&) const = default;
    };
    using DictionarySheet = std::variant<AddWord, AddRule, ManageWords>;

    // Rows and chips show their hover actions without a hover.
    bool revealActions = false;
    bool homeShowsActivityList = false;
    std::optional<HistoryFilter> historyFilter;
    std::optional<QString> historyExpandedItemID;
    std::optional<QString> searchQuery;
    std::optional<DictionarySheet> dictionarySheet;
    // An anchor id, or `PortalSeededScroll::end`, the page area is shown scrolled to.
    std::optional<QString> pageScrollAnchor;
    std::optional<QString> settingsScrollAnchor;
    // Shown when the main window comes on screen, and never taken away by itself.
    std::optional<PortalToastMessage> toast;

    bool operator==(const PortalPageSeed&) const = default;
};

struct PortalPageSeedHistoryFilterRow {
    PortalPageSeed::HistoryFilter value;
    QStringView raw;
};

template <>
struct EnumTable<PortalPageSeed::HistoryFilter> {
    static constexpr std::array<PortalPageSeedHistoryFilterRow, 3> rows{{
        {PortalPageSeed::HistoryFilter::all, u"all"},
        {PortalPageSeed::HistoryFilter::dictations, u"dictations"},
        {PortalPageSeed::HistoryFilter::translations, u"translations"},
    }};
};
static_assert(enumRowsInDeclarationOrder<PortalPageSeed::HistoryFilter>());
