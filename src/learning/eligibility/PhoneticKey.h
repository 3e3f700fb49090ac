#pragma once
// A short consonant key for Latin-script words, so a misheard name ("cube
// cuddle") can be matched to what the user meant ("kubectl").
#include <QString>
#include <QStringList>

namespace PhoneticKey {
// The word's letters, folded (case, accents, width) and lower-cased.
QStringList folded(const QString& word);
// Upper-case key letters; empty for a word without Latin letters.
QString latin(const QString& word);
bool similar(const QString& a, const QString& b);
}
