#pragma once
// The two dictionary settings as one value: the manual words and the
// replacement rules, as a conversion or a removal leaves them.
#include <QString>

struct DictionaryTexts {
    QString dictionaryText;
    QString replacementsText;
    bool operator==(const DictionaryTexts&) const = default;
};
