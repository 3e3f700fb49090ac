#pragma once
// The one place where a dictation's vocabulary is put together: manual
// dictionary words first, then edited, then learned terms; the comparison
// key of a term; and the speech-to-text keyword hints.
#include <QSet>
#include <QString>
#include <QStringList>

namespace EffectiveVocabulary {
QStringList merge(const QStringList& manual, const QStringList& edited, const QStringList& learned);
// NFC, trimmed, lower-cased: two terms are the same term when keys are equal.
QString key(const QString& term);
QStringList manualTerms(const QString& dictionaryText);
QSet<QString> manualKeys(const QString& dictionaryText, const QString& replacementsText);
QStringList sessionHints(const QStringList& manualHints, const QStringList& learned);
bool sessionHintsMatch(const QStringList& manualHints, const QStringList& session, const QStringList& job);
QStringList asStored(const QStringList& terms, const QStringList& stored);
}
