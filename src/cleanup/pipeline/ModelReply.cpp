#include "cleanup/pipeline/ModelReply.h"

#include "cleanup/prompts/CleanupPrompt.h"
#include "core/text/Regex.h"
#include "product/Replacements.h"
#include "textrules/DictationPunctuation.h"

#include <QSet>

namespace LongTextProcessing {

namespace {

const Regex& codeFenceLine()
{
    static const Regex pattern(QStringLiteral("(?m)^[\\t ]*```[\\w+#.-]*[\\t ]*(?:\\n|$)"));
    return pattern;
}

const Regex& spokenCodeFormatting()
{
    static const Regex pattern(QStringLiteral("(?i)\\bback[\\s-]?ticks?\\b|\\bcode\\s+(?:block|fence|span)s?\\b|"
                                              "\\binline\\s+code\\b|\u53CD\u5F15\u53F7|\u4EE3\u7801\u5757"));
    return pattern;
}

// The lower-cased letters and numbers of a text, everything else dropped.
QString letters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (char32_t scalar : text.toUcs4()) {
        if (!QChar::isLetterOrNumber(scalar))
            continue;
        const char32_t lower = QChar::toLower(scalar);
        if (QChar::requiresSurrogates(lower)) {
            out.append(QChar(QChar::highSurrogate(lower)));
            out.append(QChar(QChar::lowSurrogate(lower)));
        } else {
            out.append(QChar(char16_t(lower)));
        }
    }
    return out;
}

bool isSeparator(QChar c)
{
    return QStringView(u",.;:\uFF0C\u3002\uFF1B\uFF1A").contains(c);
}

}

QString withoutAddedBackticks(const QString& text, const QString& transcript)
{
    if (!text.contains(QLatin1Char('`')) || transcript.contains(QLatin1Char('`')))
        return text;
    if (spokenCodeFormatting().contains(transcript))
        return text;
    QString stripped = codeFenceLine().replace(text, QString());
    stripped.remove(QLatin1Char('`'));
    return stripped.trimmed();
}

QString modelText(const QString& reply, const QString& transcript)
{
    QString text = CleanupPrompt::stripLeakedTags(reply, transcript);
    text = CleanupPrompt::postprocess(text);
    text = CleanupPrompt::stripLeakedTags(text, transcript);
    text = withoutAddedBackticks(text, transcript);
    text = DictationPunctuation::formatSpokenAddresses(text);
    return DictationPunctuation::normalizeChinese(text);
}

bool echoesPrecedingText(const QString& text, const QString& transcript, const std::optional<QString>& preceding,
                         bool continues)
{
    const QString answer = text.trimmed();
    const QString spoken = transcript.trimmed();
    bool separatorTest = true;
    if (!continues) {
        if (!preceding)
            return false;
        separatorTest = !preceding->trimmed().isEmpty();
    }
    if (separatorTest && !answer.isEmpty() && isSeparator(answer.front()) && !spoken.startsWith(answer.front())) {
        const bool decimalOrName = answer.front() == QLatin1Char('.') && answer.size() > 1
            && QChar::isLetterOrNumber(answer.at(1).unicode());
        if (!decimalOrName)
            return true;
    }
    if (!preceding)
        return false;
    const QString before = letters(*preceding);
    constexpr qsizetype window = 20;
    if (before.size() < window)
        return false;
    const QString output = letters(text);
    const QString source = letters(transcript);
    // Each run of the preceding text is looked up among the runs of the
    // answer and of the transcript, instead of searched for in both: a
    // search per run made the check quadratic in the section's length.
    const auto runsOf = [](const QString& letters) {
        QSet<QStringView> runs;
        for (qsizetype at = 0; at + window <= letters.size(); ++at)
            runs.insert(QStringView(letters).mid(at, window));
        return runs;
    };
    const QSet<QStringView> outputRuns = runsOf(output);
    if (outputRuns.isEmpty())
        return false;
    const QSet<QStringView> sourceRuns = runsOf(source);
    for (qsizetype at = 0; at + window <= before.size(); ++at) {
        const QStringView run = QStringView(before).mid(at, window);
        if (outputRuns.contains(run) && !sourceRuns.contains(run))
            return true;
    }
    return false;
}

std::optional<QString> sharedFailure(const QString& candidate, const QString& source,
                                     const std::optional<QString>& preceding, bool continues,
                                     const QList<Replacement>& replacements)
{
    if (echoesPrecedingText(candidate, source, preceding, continues))
        return QStringLiteral("basic:echo");
    if (!replacements.isEmpty()) {
        auto pending = Replacements::pendingSpokenForms(replacements, candidate);
        pending.subtract(Replacements::pendingSpokenForms(replacements, source));
        if (!pending.isEmpty())
            return QStringLiteral("basic:literal");
    }
    return std::nullopt;
}

}
