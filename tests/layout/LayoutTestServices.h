#pragma once
// The cleanup rules' answers the layout tests stand on: list items and
// closing lines by the cleanup rules' own patterns, and literals for
// backticked code, straight double-quoted text and file names (the forms the tests use).
#include "core/text/Regex.h"
#include "layout/LayoutIntent.h"
#include "layout/LayoutServices.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

inline void installLayoutTestServices()
{
    LayoutServices s;
    s.isListItem = [](const QString& line) {
        static const Regex item(uR"(^[\t ]*(?:[-•*]|[0-9]{1,2}[.)]|[A-Za-z][.)])[\t ]+\S)"_s);
        return item.contains(line);
    };
    s.isClosing = [](const QString& line) {
        static const Regex closing(
            uR"((?i)^[\t ]*(?:best|best regards|kind regards|warm regards|warmly|regards|thanks|thank you|thanks again|many thanks|cheers|sincerely|yours|all the best|talk soon|take care|love|xoxo|merci|bien à vous|cordialement|à bientôt|bises)[\t ]*[,!]?[\t ]*$)"_s);
        return closing.contains(line);
    };
    s.literalRanges = [](const QString& text) {
        static const Regex literal(uR"(`[^`]*`|"[^"]*"|[A-Za-z0-9_-]+\.(?:txt|md|json|swift|cpp)\b)"_s);
        std::vector<Regex::Range> out;
        for (const auto& m : literal.allMatches(text))
            out.push_back(m.range);
        return out;
    };
    LayoutServices::install(std::move(s));
}

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { installLayoutTestServices(); }
    void TearDown() override { LayoutServices::resetForTests(); }
};

// Words in order: a layout pass may move line breaks and blanks, never words.
inline QStringList wordsOf(const QString& text)
{
    return LayoutIntent::wordList(text);
}
