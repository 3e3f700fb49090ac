#pragma once
// The editing state behind the page where the user changes the full-rewrite
// prompt. The built-in instructions belong to the cleanup area, so callers
// pass them in (with the saved override from Settings::rewritePromptOverride).
#include <QString>

class Settings;

struct RewritePromptDraft {
    RewritePromptDraft(const QString& savedOverride, QString builtInDefault);

    QString text; // what the editor holds
    QString builtInDefault; // compared with and restored

    bool canSave() const;
    // True when the text is the built-in prompt up to surrounding white space.
    bool usesDefault() const;
    void restoreDefault();
    // Stores the override (the empty text when it is the built-in prompt);
    // false, with nothing stored, when the text is blank.
    bool save(Settings& settings) const;
};
