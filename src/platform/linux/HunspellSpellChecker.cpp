#include "platform/linux/HunspellSpellChecker.h"

#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"

#include <QDir>
#include <QFileInfo>
#include <hunspell.hxx>
#include <mutex>

struct HunspellSpellChecker::Dictionary {
    std::unique_ptr<Hunspell> checker;
    bool utf8 = true;
};

namespace {
constexpr qsizetype answerLimit = 4096;

SharedSlot<SpellChecker, std::shared_ptr<SpellChecker>>& sharedSlot()
{
    static SharedSlot<SpellChecker, std::shared_ptr<SpellChecker>> slot;
    return slot;
}
}

std::shared_ptr<SpellChecker> SpellChecker::shared()
{
    SharedInstances::registerReset(&SpellChecker::resetForTests);
    return sharedSlot().share(
        []() -> std::shared_ptr<SpellChecker> { return std::make_shared<HunspellSpellChecker>(); });
}

void SpellChecker::resetForTests()
{
    const auto checker = sharedSlot().take();
}

QStringList HunspellSpellChecker::defaultFolders()
{
    return {QStringLiteral("/usr/share/hunspell")};
}

HunspellSpellChecker::HunspellSpellChecker(const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QFileInfo& dic :
             dir.entryInfoList({QStringLiteral("*.dic")}, QDir::Files | QDir::Readable, QDir::Name)) {
            const QString aff = dic.absolutePath() + QLatin1Char('/') + dic.completeBaseName() + QStringLiteral(".aff");
            if (!QFileInfo(aff).isReadable() || m_languages.contains(dic.completeBaseName()))
                continue;
            auto dictionary = std::make_unique<Dictionary>();
            dictionary->checker = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                                             QFile::encodeName(dic.absoluteFilePath()).constData());
            const std::string encoding = dictionary->checker->get_dict_encoding();
            dictionary->utf8 = encoding == "UTF-8" || encoding == "utf-8";
            m_dictionaries.push_back(std::move(dictionary));
            m_languages.append(dic.completeBaseName());
        }
    }
}

HunspellSpellChecker::~HunspellSpellChecker() = default;

bool HunspellSpellChecker::knows(const QString& word) const
{
    if (word.isEmpty())
        return false;
    QMutexLocker lock(&m_mutex);
    if (const auto known = m_answers.constFind(word); known != m_answers.constEnd())
        return *known;
    bool found = false;
    for (const auto& dictionary : m_dictionaries) {
        if (spells(*dictionary, word)) {
            found = true;
            break;
        }
    }
    if (m_answers.size() >= answerLimit)
        m_answers.clear();
    m_answers.insert(word, found);
    return found;
}

bool HunspellSpellChecker::spells(const Dictionary& dictionary, const QString& word)
{
    const QByteArray bytes = dictionary.utf8 ? word.toUtf8() : word.toLatin1();
    // A word the dictionary's encoding cannot hold is not its word.
    if (!dictionary.utf8 && QString::fromLatin1(bytes) != word)
        return false;
    return dictionary.checker->spell(std::string(bytes.constData(), size_t(bytes.size())));
}

bool HunspellSpellChecker::knows(const QString& word, const QString& language) const
{
    const qsizetype index = m_languages.indexOf(language);
    if (word.isEmpty() || index < 0)
        return false;
    QMutexLocker lock(&m_mutex);
    return spells(*m_dictionaries[size_t(index)], word);
}
