#pragma once
// Measuring text with the interface face outside of painting: the narrowest
// width a text column may get before a word would have to break.
#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

namespace PortalTextMeasure {

// The face views draw `size` and `weight` with (HubFont).
QFont font(double size, QFont::Weight weight = QFont::Normal);

// The widest word of `text`, each word's width taken up to the next whole
// logical pixel; 0 for a text without words. Chinese and Japanese runs count
// by their words, not as one run.
double widestWord(const QString& text, double size, QFont::Weight weight = QFont::Normal);

// The width below which a column of `title` and `help` lines would break
// inside a word, never below `floor`.
double minimumTextWidth(double floor, const std::optional<QString>& title, double titleSize, QFont::Weight titleWeight,
                        const QStringList& help, double helpSize);

}
