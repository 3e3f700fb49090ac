#pragma once
// Which key a key field edits and how it introduces it: the key-store
// account, the provider's English name and help sentence, and whether the
// field says that a key is needed.
#include <QString>

struct KeyFieldTarget {
    QString account;
    QString title;
    QString help;
    bool required = true;
};
