#pragma once
// The small adapter over the language recogniser (CLD2): the single most
// likely language of a text with a probability. CLD2 reports the share of
// the text in its top language and whether the answer is reliable; an
// unreliable answer is reported as unsure (probability at most 0.5), so the
// callers' thresholds treat it as no clear answer.
#include <QString>
#include <optional>

namespace LanguageRecognizer {
struct Hypothesis {
    QString language; // lower-case code: "en", "fr", "zh" (Simplified), "zh-hant" (Traditional)
    double probability = 0;
};

// Nothing when the recogniser has no hypothesis at all.
std::optional<Hypothesis> dominantLanguage(const QString& text);
}
