#pragma once
// What the word sheet edits: a new entry, or an existing chip, with the
// values the sheet opened with so it can tell whether anything changed.
#include "hub/pages/dictionary/DictionaryGridModel.h"

#include <optional>

struct DictionaryWordDraft {
    // None: adding a new entry.
    std::optional<DictionaryGridModel::Chip> chip;
    QString text;
    QString spoken;
    bool replacesSpokenPhrase = false;
    QString initialText;
    QString initialSpoken;
    bool initialReplacesSpokenPhrase = false;

    // An add sheet opened with pre-filled text is dirty from the start.
    static DictionaryWordDraft adding(const QString& text, const QString& spoken, bool replacesSpokenPhrase);
    // `text` none: the chip's own text.
    static DictionaryWordDraft editing(const DictionaryGridModel::Chip& chip, const std::optional<QString>& text = {});

    bool isEditing() const { return chip.has_value(); }
    bool isDirty() const
    {
        return text != initialText || spoken != initialSpoken
            || replacesSpokenPhrase != initialReplacesSpokenPhrase;
    }
    bool operator==(const DictionaryWordDraft&) const = default;
};
