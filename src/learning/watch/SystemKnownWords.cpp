#include "learning/watch/SystemKnownWords.h"

#include "core/queue/MainQueue.h"
#include "platform/SpellChecker.h"

SystemKnownWords::SystemKnownWords(std::function<QStringList()> languages,
                                   std::function<std::shared_ptr<SpellChecker>()> checker)
    : m_languages(std::move(languages))
    , m_checker(checker ? std::move(checker) : [] { return SpellChecker::shared(); })
{
}

QStringList SystemKnownWords::spellLanguages(const QStringList& codes, const QStringList& available)
{
    QStringList out;
    for (QString code : codes) {
        code.replace(QLatin1Char('-'), QLatin1Char('_'));
        QString match;
        if (available.contains(code)) {
            match = code;
        } else {
            const QString prefix = code + QLatin1Char('_');
            for (const QString& language : available) {
                if (language.startsWith(prefix)) {
                    match = language;
                    break;
                }
            }
        }
        if (!match.isEmpty() && !out.contains(match))
            out.append(match);
    }
    return out;
}

QStringList SystemKnownWords::checkedLanguages(const QStringList& codes, const QStringList& available)
{
    return spellLanguages(codes + QStringList{QStringLiteral("en")}, available);
}

bool SystemKnownWords::isKnown(const QString& word)
{
    if (!MainQueue::isCurrent() || word.isEmpty())
        return true;
    const auto checker = m_checker();
    if (!checker)
        return true;
    const QStringList checked = checkedLanguages(m_languages ? m_languages() : QStringList{}, checker->languages());
    if (checked.isEmpty())
        return true;
    for (const QString& language : checked) {
        if (checker->knows(word, language))
            return true;
    }
    return false;
}
