#pragma once
// The live word checker: the system's dictionaries for the user's dictation
// languages, and English. Only asked on the main thread; elsewhere, or for
// an empty word, every word counts as known (nothing unusual is learned).
#include "learning/watch/KnownWordChecking.h"

#include <QStringList>
#include <functional>

class SpellChecker;

class SystemKnownWords final : public KnownWordChecking {
public:
    // `checker` defaults to the shared one.
    explicit SystemKnownWords(std::function<QStringList()> languages,
                              std::function<std::shared_ptr<SpellChecker>()> checker = {});

    bool isKnown(const QString& word) override;

    // For each code ("en-US"): the available language equal to it with "_"
    // for "-", else the first that begins with it and "_"; codes without
    // either are skipped; no repeats, first-match order.
    static QStringList spellLanguages(const QStringList& codes, const QStringList& available);
    // spellLanguages over the codes with "en" appended.
    static QStringList checkedLanguages(const QStringList& codes, const QStringList& available);

private:
    std::function<QStringList()> m_languages;
    std::function<std::shared_ptr<SpellChecker>()> m_checker;
};
