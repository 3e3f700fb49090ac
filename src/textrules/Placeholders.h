#pragma once
// The placeholder scheme that shields spans of a text (literals, e-mail
// addresses) from a text transform: each span becomes an opaque token of
// upper-case ASCII letters and digits, the prefix, its index and "QX", and is
// put back byte for byte afterwards. The closing "QX" keeps placeholder 1
// from matching inside placeholder 11.
#include "core/text/Regex.h"

#include <QString>
#include <functional>
#include <vector>

namespace Placeholders {
// The stem, lengthened while the text already contains it. The stems spell
// no word that a language or letter count looks for, and the prefix never
// depends on chance, so a placeholder takes no part in such counts and the
// same text always gives the same result.
QString freshPrefix(const QString& stem, const QString& text);

// Runs the transform with each range (sorted, not overlapping) swapped for
// its placeholder and restores every copy of each placeholder in the result.
// A range that does not fall on character boundaries stays in the text.
QString preserving(const QString& text, const std::vector<Regex::Range>& ranges, const QString& stem,
                   const std::function<QString(const QString&)>& transform);
}
