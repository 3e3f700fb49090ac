#pragma once
// The cues of a dictated list: an explicit enumeration ("first ... second",
// "第一 ... 第二", "1. ... 2."), and the spoken ones that announce or count
// items ("three things", "the one is ... the second"). Literals are set aside
// before matching. The cleanup policy, the rewrite checks and the layout
// analysis all read the same tables.
#include <QString>

namespace EnumerationCues {
bool hasExplicitEnumeration(const QString& text);
// An explicit enumeration or a spoken one.
bool hasSpokenEnumeration(const QString& text);
}
