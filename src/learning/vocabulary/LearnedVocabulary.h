#pragma once
// The learned-term store's terms as the rest of the product sees them, in
// store order: spellings the user edited, and terms learned automatically.
#include <QStringList>

struct LearnedVocabulary {
    QStringList edited;
    QStringList learned;

    static const LearnedVocabulary& empty();
    bool operator==(const LearnedVocabulary&) const = default;
};
