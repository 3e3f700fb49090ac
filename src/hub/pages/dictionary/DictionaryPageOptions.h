#pragma once
// How the dictionary page is opened: chips drawn with their buttons showing
// (snapshots), a sheet to open at once, a search to start with.
#include "hub/pages/dictionary/DictionaryWordDraft.h"

struct PortalPageSeed;

#include <optional>

struct DictionaryPageOptions {
    enum class Sheet { word, manage };
    bool revealActions = false;
    std::optional<Sheet> sheet;
    // The draft of an initial word sheet.
    std::optional<DictionaryWordDraft> draft;
    std::optional<QString> query;

    // These options completed from a host's seed: actions shown when either
    // asks, the page's own query else the seed's, and the seed's sheet when
    // the page has none of its own.
    DictionaryPageOptions seeded(const PortalPageSeed& seed) const;
};
