#pragma once
// Checks a model's translation of one transcript section before the
// translator accepts it. Only the co-official languages of Spain are
// guarded, where models most often go wrong: Catalan, Galician and Basque
// must keep the section's numbers, the user's dictionary terms and quoted
// reply keywords, and Galician must not drift into Portuguese spelling.
// Every other target passes both checks. Pure functions.
#include "product/TranslationLanguage.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace TranslationGuard {

// The Portuguese words that Galician never writes.
const QSet<QString>& portugueseWords();

bool preservesValues(const QString& translation, const QString& source, const TranslationLanguage& target,
                     const QStringList& dictionary);
// The problem words of the translation; empty when there are none.
QStringList problems(const QString& translation, const QString& source, const TranslationLanguage& target);
// Portuguese word forms of the translation that the source does not hold, in
// order of first appearance, each once.
QStringList portugueseMarkers(const QString& translation, const QString& source);
// The text's words: composed (NFC), lower-cased, runs of letters and marks.
QStringList words(const QString& text);

} // namespace TranslationGuard
