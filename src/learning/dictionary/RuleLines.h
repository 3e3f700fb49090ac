#pragma once
// The replacement rules text (one rule a line) read and edited rule by rule.
// A line's rule is what the rule reader finds on that line alone; lines it
// refuses, comments and the separators of untouched lines keep their bytes.
#include "product/Replacement.h"

#include <QList>
#include <QString>
#include <optional>

namespace RuleLines {

inline constexpr qsizetype maximumUTF16 = 100;

enum class Problem { empty, spokenForbidden, writtenForbidden, tooLong, duplicateSpoken, roundTrip };

inline const QString spokenForbiddenMessage
    = QStringLiteral("A spoken phrase can\u2019t contain =>, start with #, or contain a line break, < or >.");
inline const QString writtenForbiddenMessage = QStringLiteral("The written form can\u2019t contain a line break, < or >.");
inline const QString tooLongMessage = QStringLiteral("Use 100 characters or fewer.");
inline const QString duplicateMessage = QStringLiteral("This phrase already has a replacement.");
std::optional<QString> message(Problem problem);

QString key(const QString& spoken);
QList<Replacement> rules(const QString& text);
// "spoken => written"
QString line(const Replacement& rule);

std::optional<Problem> validate(const QString& spoken, const QString& written, const QList<Replacement>& existing,
                                const std::optional<QString>& editingKey);

QString adding(const Replacement& rule, const QString& text);
// None when no line holds a rule with that key.
std::optional<QString> replacing(const QString& spokenKey, const Replacement& rule, const QString& text);
QString removing(const QString& spokenKey, const QString& text);

}
