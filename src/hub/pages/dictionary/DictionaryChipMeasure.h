#pragma once
// The single-line width of a chip's text in the chip's font, in whole points
// rounded up. A grid of a few thousand chips asks for every chip's width on
// each layout pass, so the widths are kept in one process-wide cache,
// emptied when it passes 2,000 texts. Safe from any thread.
#include <QString>

namespace DictionaryChipMeasure {
double width(const QString& text);
// How many texts the cache holds now.
int cachedCount();
inline constexpr int cacheLimit = 2000;
}
