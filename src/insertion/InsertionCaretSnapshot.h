#pragma once
// The field as it was just before a delivery and as the delivery should
// leave it. Texts are compared by exact UTF-16 units only: a field that
// normalised the text differently is a different document.
#include "platform/TextRange.h"

#include <QString>
#include <optional>

struct InsertionCaretSnapshot {
    enum class Decision { wait, observe, correct, stop };

    static constexpr qint64 maximumCharacters = 20000;

    QString before;
    QString expected;
    TextRange selection;
    qint64 insertedLength = 0;

    static std::optional<InsertionCaretSnapshot> make(const QString& value, TextRange selection,
                                                      const QString& inserted);
    static bool exactlyEqual(const QString& a, const QString& b);

    // The collapsed caret right after the inserted text.
    TextRange end() const { return {selection.location + insertedLength, 0}; }
    Decision decision(const std::optional<QString>& value, const std::optional<TextRange>& range, bool userActed,
                      bool sameField) const;
};
