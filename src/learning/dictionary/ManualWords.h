#pragma once
// The manual words text (one setting, words separated by line feeds and
// commas) read and edited entry by entry. Every edit keeps all the other
// bytes of the text as they were, so the user's own layout of the list
// (comma-packed lines, blank lines, comments, CR LF) survives.
#include "product/DictionaryImport.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace ManualWords {

inline constexpr qsizetype maximumUTF16 = 100;

enum class Problem { empty, forbiddenCharacter, tooLong, duplicate };

inline const QString forbiddenMessage = QStringLiteral("A word can\u2019t contain a comma, a line break, < or >.");
inline const QString tooLongMessage = QStringLiteral("Use 100 characters or fewer.");
inline const QString duplicateMessage = QStringLiteral("This word is already in your dictionary.");
// None for `empty`: a blank field needs no explanation.
std::optional<QString> message(Problem problem);

// NFC, trimmed, lower-cased: the key learned terms are compared by too.
QString key(const QString& word);
QSet<QString> keys(const QString& dictionaryText);

std::optional<Problem> validate(const QString& word, const QSet<QString>& existingManualKeys,
                                const std::optional<QString>& editingKey);

// Whether typed text is a list (a line break or a comma) rather than a word.
bool isList(const QString& text);
// A pasted list, read exactly as a file import reads it.
DictionaryImport::Result list(const QString& text, const QStringList& existing);
QStringList listDetails(const DictionaryImport::Result& result);
QStringList listPreview(const DictionaryImport::Result& result);
QStringList listSummary(const DictionaryImport::Result& result);
QString listAddTitle(qsizetype count);

QString adding(const QString& word, const QString& text);
QString addingList(const QStringList& words, const QString& text);
// None when the old word is not in the text or the new one is blank.
std::optional<QString> replacing(const QString& oldWord, const QString& newWord, const QString& text);
QString removing(const QString& word, const QString& text);

}
