#pragma once
// The language recogniser over CLD2, limited to the candidate languages:
// of the up to three languages CLD2 finds in the text, the candidate with
// the largest share wins. CLD2 names Norwegian Bokmål "no", which counts
// for the candidate "nb". Stateless: safe on any thread.
#include "llm/ConstrainedLanguageRecognizer.h"

class Cld2LanguageRecognizer final : public ConstrainedLanguageRecognizer {
public:
    static const Cld2LanguageRecognizer& shared();

    std::optional<QString> dominantLanguage(const QString& text, const QStringList& candidates) const override;
};
