#pragma once
// Whether a word is an ordinary, correctly spelt word in the user's
// languages.
#include <QString>

class KnownWordChecking {
public:
    virtual ~KnownWordChecking() = default;
    virtual bool isKnown(const QString& word) = 0;
};

// Every word is known: nothing is learned for being unusual.
class AllWordsKnown final : public KnownWordChecking {
public:
    bool isKnown(const QString&) override { return true; }
};
