#pragma once
// Cleanup without a language model: hesitation sounds and tics, stuttered
// repeats, spacing and punctuation for Latin and CJK text (with French
// typography), sentence capitals and the quote style. It is the whole of
// light mode, the fast path and every local fallback. Every transforming
// entry writes spoken addresses out first and runs with literals set aside.
// The hesitation tests the rewrite checks share sit below layout, in
// textrules/HesitationWords.h.
#include "cleanup/rules/AppCategory.h"
#include "textrules/HesitationWords.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace LocalCleanup {

QString light(const QString& text, bool cjkSpacing, bool capitalize = true, bool literal = false,
              const Languages& languages = std::nullopt);
QString light(const QString& text, bool cjkSpacing, AppCategory category, const Languages& languages);
// Light cleanup plus the polish steps (value self-corrections, a line-opening
// "so"): the text typed when the model route yields nothing usable.
QString fullRewriteFallback(const QString& text, bool cjkSpacing, AppCategory category, const Languages& languages);
// Spacing and punctuation only; no word is removed.
QString normalize(const QString& text, bool cjkSpacing, bool literal = false);
// A raw transcript as shown: normalised, with sentence capitals.
QString presentation(const QString& text, bool cjkSpacing);
QString capitalizeSentenceStarts(const QString& text);
QString finalQuotes(const QString& text, const QString& transcript, AppCategory category);
QString straightQuotes(const QString& text);

bool isShort(const QString& text);
bool hasIMeanMarker(const QString& text);
bool hasAdjacentRepeat(const QString& text);
bool looksFrench(const QString& text);
}
