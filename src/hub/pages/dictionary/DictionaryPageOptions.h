#pragma once
// How the dictionary page is opened: chips drawn with their buttons showing
// (snapshots), a sheet to open at once, a search to start with.
#include "hub/pages/dictionary/DictionaryWordDraft.h"

#include <optional>

struct DictionaryPageOptions {
    enum class Sheet { word, manage };
    bool revealActions = false;
    std::optional<Sheet> sheet;
    // The draft of an initial word sheet.
    std::optional<DictionaryWordDraft> draft;
    std::optional<QString> query;
};
