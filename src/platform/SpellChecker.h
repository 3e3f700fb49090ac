#pragma once
// The system spell check: whether a word is known in any installed
// dictionary. Callers ask from any thread.
#include <QString>
#include <QStringList>
#include <memory>

class SpellChecker {
public:
    virtual ~SpellChecker() = default;
    // False for a word no dictionary knows, and when none is installed.
    virtual bool knows(const QString& word) const = 0;
    // The installed dictionaries' languages ("en_US", "fr_CA"), and whether
    // the one of `language` knows the word (false for a language not
    // installed).
    virtual QStringList languages() const = 0;
    virtual bool knows(const QString& word, const QString& language) const = 0;

    // The installed dictionaries (Hunspell), loaded on first use.
    static std::shared_ptr<SpellChecker> shared();
    static void resetForTests();
};
