#include "learning/vocabulary/EffectiveVocabulary.h"

#include "learning/vocabulary/LearnedVocabulary.h"

#include "learning/eligibility/CharacterClasses.h"

#include "core/text/TextUtils.h"
#include "engines/STTFactory.h"
#include "product/Replacements.h"

const LearnedVocabulary& LearnedVocabulary::empty()
{
    static const LearnedVocabulary none;
    return none;
}

namespace EffectiveVocabulary {

namespace {
bool hasAngleBracket(const QString& text)
{
    return text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('>'));
}
}

QStringList merge(const QStringList& manual, const QStringList& edited, const QStringList& learned)
{
    QStringList result;
    QSet<QString> seen;
    result.reserve(manual.size() + edited.size() + learned.size());
    seen.reserve(manual.size() + edited.size() + learned.size());
    QString form; // the lower-cased form, its buffer reused from entry to entry
    for (const QStringList* list : {&manual, &edited, &learned}) {
        for (const QString& entry : *list) {
            const QStringView trimmed = QStringView(entry).trimmed();
            if (trimmed.isEmpty() || trimmed.contains(u'<') || trimmed.contains(u'>'))
                continue;
            form.resize(0);
            form.append(trimmed);
            form = std::move(form).toLower();
            // Canonically equivalent spellings are one term.
            form = CharacterClasses::canonical(form);
            if (seen.contains(form))
                continue;
            seen.insert(form);
            result.append(trimmed.size() == entry.size() ? entry : trimmed.toString());
        }
    }
    return result;
}

QString key(const QString& term)
{
    return TextUtils::nfc(term).trimmed().toLower();
}

QStringList manualTerms(const QString& dictionaryText)
{
    QStringList result;
    QSet<QString> seen;
    QString piece;
    auto finish = [&] {
        const QString trimmed = piece.trimmed();
        piece.clear();
        if (trimmed.isEmpty() || hasAngleBracket(trimmed))
            return;
        const qsizetype before = seen.size();
        seen.insert(trimmed.toLower());
        if (seen.size() != before)
            result.append(trimmed);
    };
    for (qsizetype i = 0; i < dictionaryText.size(); ++i) {
        const QChar c = dictionaryText[i];
        // A CR LF pair is one character and no separator: only a lone line
        // feed or a comma splits.
        const bool crlf = c == u'\n' && i > 0 && dictionaryText[i - 1] == u'\r';
        if ((c == u'\n' && !crlf) || c == u',')
            finish();
        else
            piece.append(c);
    }
    finish();
    return result;
}

QSet<QString> manualKeys(const QString& dictionaryText, const QString& replacementsText)
{
    QSet<QString> keys;
    for (const QString& term : manualTerms(dictionaryText))
        keys.insert(key(term));
    for (const Replacement& rule : Replacements::parse(replacementsText))
        keys.insert(key(rule.written));
    return keys;
}

QStringList sessionHints(const QStringList& manualHints, const QStringList& learned)
{
    return STTFactory::validKeywords(manualHints + learned);
}

bool sessionHintsMatch(const QStringList& manualHints, const QStringList& session, const QStringList& job)
{
    if (session == job)
        return true;
    return sessionHints(manualHints, session) == sessionHints(manualHints, job);
}

QStringList asStored(const QStringList& terms, const QStringList& stored)
{
    QStringList storedKeys;
    storedKeys.reserve(stored.size());
    for (const QString& entry : stored)
        storedKeys.append(key(entry));
    QStringList result;
    result.reserve(terms.size());
    for (const QString& term : terms) {
        const qsizetype index = storedKeys.indexOf(key(term));
        result.append(index >= 0 ? stored[index] : term);
    }
    return result;
}

}
