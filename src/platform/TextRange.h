#pragma once
// A range of text in UTF-16 units, as the product counts every offset.
#include <QtGlobal>

struct TextRange {
    qint64 location = 0;
    qint64 length = 0;

    qint64 end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};
