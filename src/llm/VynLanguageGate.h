#pragma once
// Decides locally, without any request, whether a text is English: the
// rewrite-check questions are English and judged in English, so text that
// fails the gate never leaves the machine for the service. Stateless; the
// word sets are built once and read-only after.
#include <QSet>
#include <QString>
#include <QStringList>

class ConstrainedLanguageRecognizer;

namespace VynLanguageGate {

inline constexpr double minimumASCIILetterShare = 0.9;
const QSet<QString>& otherLatinWords();
const QSet<QString>& englishWords();

// `languages`: the dictation language codes. The recogniser is consulted
// only when they name languages other than English and Chinese; null means
// the product's (CLD2).
bool isEnglish(const QString& text, const QStringList& languages,
               const ConstrainedLanguageRecognizer* recognizer = nullptr);
// True when the list is not empty and every text passes.
bool isEnglish(const QStringList& texts, const QStringList& languages,
               const ConstrainedLanguageRecognizer* recognizer = nullptr);
bool isCJK(char32_t scalar);
bool looksLikeOtherLatinLanguage(const QString& text);
// The other dictation languages as recogniser codes: "en" and "zh"
// skipped, "no" read as "nb", no repeats.
QStringList otherLanguages(const QStringList& languages);

}
