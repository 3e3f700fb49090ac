#include "layout/LayoutServices.h"

#include "core/shared/SharedInstances.h"

namespace {
// Layout's own word and ideograph tokens, the neutral stand-in for the
// meaning guard's: enough for counting an ordinal's words.
QStringList neutralTokens(const QString& text)
{
    QStringList out;
    const QString lower = text.toLower();
    QString word;
    const auto flush = [&] {
        if (!word.isEmpty())
            out << word;
        word.clear();
    };
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const QChar c = lower.at(i);
        if (c.isLetterOrNumber() && c.script() != QChar::Script_Han) {
            word += c;
        } else {
            flush();
            if (c.script() == QChar::Script_Han)
                out << QString(c);
        }
    }
    flush();
    return out;
}

LayoutServices neutral()
{
    LayoutServices s;
    s.literalRanges = [](const QString&) { return std::vector<Regex::Range>{}; };
    s.formatSpokenAddresses = [](const QString& text) { return text; };
    s.preservesLiterals = [](const QString&, const QString&) { return true; };
    s.hasSpokenEnumeration = [](const QString&) { return true; };
    s.tokens = neutralTokens;
    s.preservesEnglishWords = [](const QString&, const QString&) { return true; };
    s.isListItem = [](const QString&) { return false; };
    s.isClosing = [](const QString&) { return false; };
    s.basicCheckFailure = [](const QString&, const QString&) { return std::optional<QString>{}; };
    s.requiresLayoutVerification = [](const QString&, const QString&) { return false; };
    s.missingStickyWords = [](const QString&, const QString&) { return QStringList{}; };
    s.isNearVerbatim = [](const QString&, const QString&, const std::optional<QStringList>&) { return false; };
    return s;
}

LayoutServices& current()
{
    static LayoutServices services = [] {
        SharedInstances::registerReset(&LayoutServices::resetForTests);
        return neutral();
    }();
    return services;
}

template <typename F>
void take(F& into, F& from)
{
    if (from)
        into = std::move(from);
}
}

const LayoutServices& LayoutServices::shared()
{
    return current();
}

void LayoutServices::install(LayoutServices s)
{
    LayoutServices& c = current();
    take(c.literalRanges, s.literalRanges);
    take(c.formatSpokenAddresses, s.formatSpokenAddresses);
    take(c.preservesLiterals, s.preservesLiterals);
    take(c.hasSpokenEnumeration, s.hasSpokenEnumeration);
    take(c.tokens, s.tokens);
    take(c.preservesEnglishWords, s.preservesEnglishWords);
    take(c.isListItem, s.isListItem);
    take(c.isClosing, s.isClosing);
    take(c.basicCheckFailure, s.basicCheckFailure);
    take(c.requiresLayoutVerification, s.requiresLayoutVerification);
    take(c.missingStickyWords, s.missingStickyWords);
    take(c.isNearVerbatim, s.isNearVerbatim);
}

void LayoutServices::resetForTests()
{
    current() = neutral();
}

QString LayoutServices::proseWithoutLiterals(const QString& text)
{
    const auto ranges = shared().literalRanges(text);
    if (ranges.empty())
        return text;
    QString out = text;
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
        out.replace(it->start, it->length, QStringLiteral(" "));
    return out;
}
