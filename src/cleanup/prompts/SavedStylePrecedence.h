#pragma once
// The header that gives a user's saved rewrite style precedence over the
// default editing and layout rules in the full-rewrite prompt.
#include <QString>

namespace SavedStylePrecedence {
QString header();
// The header, a line feed and the trimmed style; a blank style unchanged.
QString labelled(const QString& style);
}
