#pragma once
// The words of a text as the Unicode word rules find them (dictionary-based
// for Chinese, Japanese and Thai runs), without the spaces and punctuation
// between them. Ranges are UTF-16 offsets into the text.
#include <QList>
#include <QString>

namespace WordBreaks {

struct Range {
    qsizetype start = 0;
    qsizetype length = 0;

    bool operator==(const Range&) const = default;
};

QList<Range> words(const QString& text);

}
