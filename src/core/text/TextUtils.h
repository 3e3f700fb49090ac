#pragma once
// Text rules that depend on Unicode data, all through ICU. A "character" in
// a product rule is a user-perceived character (a grapheme cluster); text
// that is compared is compared in NFC.
#include <QString>

namespace TextUtils {
// User-perceived characters: an emoji ZWJ sequence, a flag or a letter with
// combining marks each count as one.
qsizetype graphemeCount(const QString& text);

// Canonical composition (NFC).
QString nfc(const QString& text);

struct FoldOptions {
    bool caseInsensitive = true;
    bool diacriticInsensitive = false;
};
// A form for comparisons that ignore letter case (full Unicode case folding,
// so "ß" and "SS" fold alike) and/or diacritics ("é" as "e"). The result is
// in NFC; it is for comparing, never for showing.
QString folded(const QString& text, FoldOptions options = {});

// Whether two texts are equal after NFC normalisation.
bool equalNormalized(const QString& a, const QString& b);
}
