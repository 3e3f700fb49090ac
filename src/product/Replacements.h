#pragma once
// Reading the user's replacement rules: one rule a line, "spoken => written"
// (also "->", "→" or "="; the first of these that occurs splits the line at
// its first occurrence). Blank lines and lines starting with "#" are skipped,
// both sides are trimmed, a rule with an empty side or with a spoken form
// seen before (ignoring letter case) is dropped.
#include "product/Replacement.h"

#include <QList>

namespace Replacements {
QList<Replacement> parse(const QString& text);
}
