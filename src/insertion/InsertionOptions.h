#pragma once
// What a caller asks of one insertion: the settings that shape it and the
// target captured at key-down.
#include "insertion/InsertionTarget.h"
#include "product/InsertionMethod.h"

#include <QStringList>

struct InsertionOptions {
    InsertionMethod method = InsertionMethod::automatic;
    bool smartSpacing = true;
    bool restoreClipboard = true;
    bool cjkSpacing = false;
    bool dryRun = false;
    std::optional<InsertionTarget> expectedTarget;
    QStringList dictionaryTerms;
    bool retryUnreadableFocus = true;
    bool keepUserSelection = false;
};
