#pragma once
// Whether the user's own instructions govern the layout of a cleaned text;
// when they do, the layout rules stand back (no layout note, no layout
// repair, no paragraph passes). Every caller asks this one rule.
#include <QString>
#include <optional>

namespace LayoutPreference {
// What the rule reads of one cleanup request. Cleanup sits above layout, so
// it fills this from its context and its process-wide prompt override.
struct Request {
    // The user's saved rewrite style; absent when none.
    std::optional<QString> rewritePromptOverride;
    // The user's additional rules; empty when none.
    QString customInstructions;
    // The full-rewrite instructions override of the command-line tools;
    // any set value counts, even an empty one.
    std::optional<QString> fullRewriteOverride;
};

bool userControlsLayout(const Request& request);
}
