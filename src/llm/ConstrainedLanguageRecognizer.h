#pragma once
// The seam over a statistical language recogniser: the dominant language of
// a text among a fixed set of candidates (language codes such as "en",
// "de", "nb"), or none when the text is in none of them as far as the
// recogniser can tell. The product's is CLD2 (Cld2LanguageRecognizer);
// tests put in a fixed answer where that shows a rule better.
#include <QString>
#include <QStringList>
#include <optional>

class ConstrainedLanguageRecognizer {
public:
    virtual ~ConstrainedLanguageRecognizer() = default;
    virtual std::optional<QString> dominantLanguage(const QString& text, const QStringList& candidates) const = 0;
};
