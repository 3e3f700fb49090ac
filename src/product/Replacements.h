#pragma once
// Reading the user's replacement rules: one rule a line, "spoken => written"
// (also "->", "→" or "="; the first of these that occurs splits the line at
// its first occurrence). Blank lines and lines starting with "#" are skipped,
// both sides are trimmed, a rule with an empty side or with a spoken form
// seen before (ignoring letter case) is dropped.
#include "product/Replacement.h"

#include <QList>
#include <QSet>

namespace Replacements {
QList<Replacement> parse(const QString& text);
// Each rule's spoken form becomes its written form, longest spoken forms
// first, ignoring letter case, only where no letter or digit touches it.
QString apply(const QList<Replacement>& rules, const QString& text);
// The rules' spoken forms that still occur in the text (same matching).
QSet<QString> pendingSpokenForms(const QList<Replacement>& rules, const QString& text);
}
