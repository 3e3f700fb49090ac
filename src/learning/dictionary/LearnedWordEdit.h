#pragma once
// Whether a new spelling for a learned or edited term would be accepted:
// exactly what the learned-term store stores, and no second term with the
// same key.
#include "learning/store/LearnedTermStore.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace LearnedWordEdit {

enum class Problem { empty, invalid, duplicate };

inline const QString invalidMessage
    = QStringLiteral("A learned word can be up to 64 characters, without line breaks or the characters ; < >.");
inline const QString duplicateMessage = QStringLiteral("This word is already in your dictionary.");
std::optional<QString> message(Problem problem);

std::optional<Problem> validate(const QString& text, const QUuid& editingID,
                                const std::vector<LearnedTermStore::Term>& terms);

}
