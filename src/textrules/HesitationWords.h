#pragma once
// The hesitation sounds and stutter-prone words of local cleanup that the
// rewrite checks and the near-verbatim comparison also need: whether a text
// says nothing but "um" and "嗯", whether one word is a filler sound, and the
// doubled words a stutter rule must keep. They keep local cleanup's
// namespace; the transforms that use them stay in cleanup (LocalCleanup.h).
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace LocalCleanup {
using Languages = std::optional<QStringList>;

bool isEmptyOrHesitationOnly(const QString& text, const Languages& languages);
bool isFillerSound(const QString& word, bool afterNumber = false);

// Word lists the near-verbatim comparison shares.
const QSet<QString>& keptEnglishDoubles();
const QStringList& stutterProneChineseUnits();
}
