#pragma once
// SpellChecker over libhunspell with every dictionary found in the system's
// Hunspell folders (one .aff/.dic pair per language).
#include "platform/SpellChecker.h"

#include <QHash>
#include <QMutex>
#include <QStringList>
#include <memory>
#include <vector>

class Hunspell;

class HunspellSpellChecker final : public SpellChecker {
public:
    // Loads the dictionaries of `folders` (all pairs found there).
    explicit HunspellSpellChecker(const QStringList& folders = defaultFolders());
    ~HunspellSpellChecker() override;

    bool knows(const QString& word) const override;
    QStringList languages() const override { return m_languages; }
    bool knows(const QString& word, const QString& language) const override;

    static QStringList defaultFolders();

private:
    struct Dictionary;
    static bool spells(const Dictionary& dictionary, const QString& word);
    // Hunspell keeps state while checking: one lock around all lookups.
    mutable QMutex m_mutex;
    // Answers already given; a miss costs Hunspell every affix rule. Emptied
    // when it grows past a few thousand words.
    mutable QHash<QString, bool> m_answers;
    std::vector<std::unique_ptr<Dictionary>> m_dictionaries;
    QStringList m_languages;
};
