#pragma once
// How the word sheet ended: saved (with the chip to highlight and a toast to
// show, each optional) or cancelled.
#include "ui/controls/PortalToastMessage.h"

#include <QString>
#include <optional>

struct DictionaryWordSheetResult {
    bool saved = false;
    std::optional<QString> chipID;
    std::optional<PortalToastMessage> toast;

    static DictionaryWordSheetResult cancelled() { return {.saved = false, .chipID = std::nullopt, .toast = std::nullopt}; }
};
