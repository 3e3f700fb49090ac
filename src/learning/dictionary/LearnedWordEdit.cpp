#include "learning/dictionary/LearnedWordEdit.h"

#include "learning/vocabulary/EffectiveVocabulary.h"

namespace LearnedWordEdit {

std::optional<QString> message(Problem problem)
{
    switch (problem) {
    case Problem::empty:
        return std::nullopt;
    case Problem::invalid:
        return invalidMessage;
    case Problem::duplicate:
        return duplicateMessage;
    }
    return std::nullopt;
}

std::optional<Problem> validate(const QString& text, const QUuid& editingID,
                                const std::vector<LearnedTermStore::Term>& terms)
{
    if (text.trimmed().isEmpty())
        return Problem::empty;
    const std::optional<QString> stored = LearnedTermStore::storableTerm(text);
    if (!stored)
        return Problem::invalid;
    const QString wanted = EffectiveVocabulary::key(*stored);
    for (const LearnedTermStore::Term& term : terms) {
        if (term.id == editingID && EffectiveVocabulary::key(term.term) == wanted)
            return std::nullopt;
    }
    for (const LearnedTermStore::Term& term : terms) {
        if (term.id != editingID && EffectiveVocabulary::key(term.term) == wanted)
            return Problem::duplicate;
    }
    return std::nullopt;
}

}
