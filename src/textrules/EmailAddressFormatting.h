#pragma once
// E-mail addresses in dictated text: the two prompt texts that ask the
// speech and cleanup models to keep them exact, finding written addresses,
// the guard that a result kept them, writing out an address dictated in
// words, and shielding addresses from a text transform. Pure functions.
#include "core/text/Regex.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace EmailAddressFormatting {
QString recognitionHint();
QString cleanupRule();

// Written addresses in text order, size limits applied (254 UTF-8 bytes in
// all, 64 characters before the last "@").
std::vector<Regex::Range> ranges(const QString& text);
QStringList addresses(const QString& text);
// The same addresses, as often and in the same case; order does not count.
bool preservesAddresses(const QString& source, const QString& result);
// Writes out every address dictated in words ("j doe at example dot com")
// when the words leave no doubt; everything else stays as it was.
QString format(const QString& text);
// The words and marks an address is read from in a window of text: runs of
// Latin letters, marks and digits joined by single ".", "_", "+" or "-",
// one such mark alone, or a Chinese symbol word.
std::vector<Regex::Range> tokenRanges(const QString& window);
QString preservingAddresses(const QString& text, const std::function<QString(const QString&)>& transform);
}
