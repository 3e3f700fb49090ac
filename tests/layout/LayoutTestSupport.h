#pragma once
// What the layout tests share: the fixture every layout suite derives from
// and the word list a layout pass must keep. Layout calls the real text
// rules (literals, list items, closing lines, the rewrite checks), so the
// tests stand on them too.
#include "layout/LayoutIntent.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

class LayoutTest : public ::testing::Test { };

// Words in order: a layout pass may move line breaks and blanks, never words.
inline QStringList wordsOf(const QString& text)
{
    return LayoutIntent::wordList(text);
}
