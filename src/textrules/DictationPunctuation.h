#pragma once
// The literals of a dictated text: the spans cleanup must keep byte for byte
// (code and quoted spans, URLs, dotted names, file names, numbers with
// separators, paths, written e-mail addresses). This is the one definition
// of a literal; every local transform runs with them set aside.
#include "core/text/Regex.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace DictationPunctuation {
struct LiteralDifferences {
    QStringList missing;
    QStringList added;
};

// Sorted by location, never overlapping (ranges that only touch stay apart).
std::vector<Regex::Range> literalRanges(const QString& text);
QString preservingLiterals(const QString& text, const std::function<QString(const QString&)>& transform);
// Spoken addresses written out everywhere except inside code and quoted spans.
QString formatSpokenAddresses(const QString& text);
bool preservesLiterals(const QString& source, const QString& proposed);
LiteralDifferences literalDifferences(const QString& source, const QString& proposed);
// Every literal replaced by one space, for heuristics that must not look
// inside literals.
QString proseWithoutLiterals(const QString& text);
// ASCII punctuation next to Chinese becomes full width; literals untouched.
QString normalizeChinese(const QString& text);
}
