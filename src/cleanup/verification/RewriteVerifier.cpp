// The model verifier of a rewrite and the readers of its reply.
#include "cleanup/verification/RewriteVerification.h"

#include "cleanup/prompts/PromptOverrides.h"
#include "cleanup/prompts/PublicPromptDefaults.h"
#include "core/error/CancellationError.h"
#include "core/io/JsonWriter.h"
#include "llm/LLMClient.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace RewriteVerification {
namespace {

const Regex& retractionMarker()
{
    static const Regex r(
        u"(?i)\\b(?:wait|no loss|no change|is preserved|are preserved|retained|is kept|still there)\\b"_s);
    return r;
}

const Regex& negatedRetraction()
{
    static const Regex r(u"(?i)\\b(?:not|never|isn['’]t|aren['’]t|wasn['’]t|weren['’]t)\\s+(?:(?:been|being|still|"
                         "really|fully)\\s+)?(?:preserved|retained|kept|there)\\b"_s);
    return r;
}

struct ReasonKind {
    QString label;
    Regex pattern;
};

const std::vector<ReasonKind>& reasonKinds()
{
    static const std::vector<ReasonKind> kinds = [] {
        const std::pair<const char16_t*, const char16_t*> rows[] = {
            {u"negation", u"\\b(?:negat\\w*|revers\\w*|opposite|affirmative|polarity)"},
            {u"number",
             u"\\b(?:numbers?|numeric\\w*|count|amounts?|percent\\w*|dates?|times?|days?|weeks?|months?|"
             u"years?|deadline\\w*|monday|tuesday|wednesday|thursday|friday|saturday|sunday)\\b|[0-9]"},
            {u"question", u"\\bquestion\\w*"},
            {u"intent",
             u"\\b(?:request\\w*|instruction\\w*|suggestion\\w*|commitment\\w*|promise\\w*|command\\w*|"
             u"intent\\w*|statement\\w*|assertion\\w*|imperative)"},
            {u"certainty",
             u"\\b(?:uncertain\\w*|certain\\w*|hedg\\w*|maybe|definite\\w*|possib\\w*|weaken\\w*|"
             u"strengthen\\w*)"},
            {u"tone", u"\\b(?:tone|profan\\w*|soften\\w*|blunt|polite\\w*|formal\\w*|rude|emphasis|intensity)"},
            {u"language", u"\\b(?:translat\\w*|language\\w*)"},
            {u"dropped", u"\\b(?:drop\\w*|omit\\w*|missing|remov\\w*|lost|delet\\w*)"},
            {u"added", u"\\b(?:add\\w*|invent\\w*|insert\\w*|extra)\\b"},
            {u"who", u"\\b(?:owner\\w*|recipient\\w*|who|person|people|speaker\\w*|attribution|subject|actor)\\b"},
            {u"scope", u"\\b(?:scope|plural\\w*|singular|only)\\b"},
            {u"order", u"\\b(?:order\\w*|reorder\\w*|moved|sequence)\\b"},
            {u"changed", u"\\b(?:chang\\w*|became|becomes|alter\\w*|replac\\w*|swap\\w*|recast\\w*|turned)"},
        };
        std::vector<ReasonKind> k;
        for (const auto& [label, pattern] : rows)
            k.push_back({QString::fromUtf16(label), Regex(u"(?i)"_s + QString::fromUtf16(pattern))});
        return k;
    }();
    return kinds;
}

bool isReplyLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

}

QString systemPrompt()
{
    // Read at every use so that a changed override takes effect at once.
    return PromptOverrides::verifier().value_or(PublicPromptDefaults::rewriteVerifier());
}

QString lightFalseStartPrompt()
{
    return systemPrompt()
        + u"\nThis is Light cleanup, not a full rewrite. Only remove the explicit false start and ordinary "
          "disfluencies, repair grammar or punctuation, and format clearly stated lists. Reject unrelated "
          "paraphrasing, a changed tone, reordered ideas, or any missing detail."_s;
}

bool isPass(const QString& reply)
{
    QString text = reply.trimmed().toUpper();
    while (!text.isEmpty() && (text.back() == u'.' || text.back() == u'!' || text.back() == u'。'))
        text.chop(1);
    return text == u"PASS"_s;
}

bool isRetractedPass(const QString& reply)
{
    QString text = reply.trimmed();
    while (!text.isEmpty()
           && (text.back() == u'.' || text.back() == u'!' || text.back() == u'。' || text.back().isSpace()))
        text.chop(1);
    if (!text.endsWith(u"PASS"_s) || isPass(text))
        return false;
    static const QString separators = u".;:!?。；：！？—"_s;
    qsizetype i = text.size() - 4;
    bool separated = false;
    while (i > 0) {
        const QChar c = text[i - 1];
        if (isReplyLineBreak(c)) {
            separated = true;
            break;
        }
        if (!c.isSpace()) {
            if (!separators.contains(c))
                return false;
            separated = true;
            break;
        }
        --i;
    }
    if (!separated)
        return false;
    return retractionMarker().contains(text) && !negatedRetraction().contains(text);
}

QString loggableReason(const QString& reply)
{
    const QString text = reply.trimmed();
    if (text.isEmpty())
        return u"unspecified"_s;
    std::vector<std::pair<qsizetype, QString>> found;
    for (const ReasonKind& kind : reasonKinds())
        if (const auto m = kind.pattern.firstMatch(text))
            found.emplace_back(m->range.start, kind.label);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList labels;
    for (const auto& [offset, label] : found)
        labels.append(label);
    if (labels.size() > 1)
        labels.removeAll(u"changed"_s);
    if (labels.isEmpty())
        return u"other"_s;
    return labels.mid(0, 3).join(u'+');
}

QByteArray verifierMessage(const QString& raw, const QString& rewritten, const QStringList& vocabulary)
{
    QJsonObject message{{u"original"_s, raw}, {u"rewrite"_s, rewritten}};
    if (!vocabulary.isEmpty())
        message.insert(u"vocabulary"_s, QJsonArray::fromStringList(vocabulary));
    return JsonWriter::write(message);
}

QCoro::Task<Verdict> verify(QString raw, QString rewritten, const LLMClient& client,
                            std::chrono::duration<double> timeout, QStringList vocabulary, bool lightFalseStart,
                            bool allowStreaming, LLMCallContext context)
{
    if (const auto failure = basicCheckFailure(raw, rewritten))
        co_return Verdict{false, std::nullopt, u"basic:"_s + *failure};
    const QString trimmed = rewritten.trimmed();
    if (trimmed.isEmpty())
        co_return Verdict{true, std::nullopt, u"empty"_s};
    if (raw.trimmed() == trimmed)
        co_return Verdict{true, std::nullopt, u"unchanged"_s};

    LLMRequest request;
    request.system = lightFalseStart ? lightFalseStartPrompt() : systemPrompt();
    request.user = QString::fromUtf8(verifierMessage(raw, rewritten, vocabulary));
    request.maxTokens = 40;
    request.timeout = timeout;
    const CancellationToken cancellation = context.cancellation;
    const QString answer = co_await client.completeVerifier(request, allowStreaming && !lightFalseStart, context);
    // A reply that arrives after the caller gave up is not used.
    if (cancellation.isCancelled())
        throw CancellationError();
    const QString reply = answer.trimmed();
    if (isPass(reply))
        co_return Verdict{true, reply, u"verifier:pass"_s};
    if (isRetractedPass(reply))
        co_return Verdict{true, reply, u"verifier:retracted"_s};
    co_return Verdict{false, reply, u"verifier:"_s + loggableReason(reply)};
}

QCoro::Task<bool> accepts(QString raw, QString rewritten, const LLMClient& client,
                          std::chrono::duration<double> timeout, bool lightFalseStart, QStringList vocabulary,
                          LLMCallContext context)
{
    const Verdict verdict = co_await verify(std::move(raw), std::move(rewritten), client, timeout,
                                            std::move(vocabulary), lightFalseStart, true, std::move(context));
    co_return verdict.accepted;
}

}

namespace RewriteVerification {

QStringList quotedSpans(const QString& text)
{
    static const Regex quotedSpan(u"\"([^\"]{1,200})\"|“([^”]{1,200})”|「([^」]{1,200})」|«([^»]{1,200})»"_s);
    QStringList spans;
    for (const auto& m : quotedSpan.allMatches(text)) {
        for (size_t g = 0; g < m.groups.size(); ++g) {
            if (!m.groups[g])
                continue;
            QString span = m.captured(text, int(g) + 1);
            qsizetype a = 0, b = span.size();
            const auto horizontal = [](QChar c) { return c.isSpace() && c != u'\n' && c != u'\r'; };
            while (a < b && horizontal(span[a]))
                ++a;
            while (b > a && horizontal(span[b - 1]))
                --b;
            spans.append(span.mid(a, b - a));
            break;
        }
    }
    return spans;
}

}
