// Applying replacement rules. Spoken forms are searched as plain text, not
// as patterns, so a rule such as "a+b(c" or "\" is matched as written.
#include "product/Replacements.h"

#include <algorithm>

namespace {
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber();
}

// The next place at or after `from` where `spoken` stands on its own.
qsizetype findStandalone(const QString& text, const QString& spoken, qsizetype from)
{
    while (from <= text.size()) {
        const qsizetype at = text.indexOf(spoken, from, Qt::CaseInsensitive);
        if (at < 0)
            return -1;
        const qsizetype end = at + spoken.size();
        const bool freeBefore = at == 0 || !isWordCharacter(text[at - 1]);
        const bool freeAfter = end >= text.size() || !isWordCharacter(text[end]);
        if (freeBefore && freeAfter)
            return at;
        from = at + 1;
    }
    return -1;
}

QList<Replacement> longestFirst(const QList<Replacement>& rules)
{
    QList<Replacement> sorted = rules;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Replacement& a, const Replacement& b) { return a.spoken.size() > b.spoken.size(); });
    return sorted;
}
}

namespace Replacements {

QString apply(const QList<Replacement>& rules, const QString& text)
{
    if (rules.isEmpty())
        return text;
    QString out = text;
    for (const Replacement& rule : longestFirst(rules)) {
        if (rule.spoken.isEmpty())
            continue;
        qsizetype from = 0;
        while ((from = findStandalone(out, rule.spoken, from)) >= 0) {
            out.replace(from, rule.spoken.size(), rule.written);
            from += rule.written.size();
        }
    }
    return out;
}

QSet<QString> pendingSpokenForms(const QList<Replacement>& rules, const QString& text)
{
    QSet<QString> out;
    for (const Replacement& rule : rules) {
        if (!rule.spoken.isEmpty() && findStandalone(text, rule.spoken, 0) >= 0)
            out.insert(rule.spoken);
    }
    return out;
}
}
