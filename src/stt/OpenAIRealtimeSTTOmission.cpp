// The two final-quality checks of the realtime session: a final that stops
// early, and a final that replaced streamed words with an ellipsis.
#include "stt/OpenAIRealtimeSTT.h"

#include "core/text/Regex.h"
#include "core/text/TextUtils.h"

#include <QTextBoundaryFinder>
#include <unicode/uchar.h>

namespace {

const Regex& omissionEllipsis()
{
    static const Regex pattern(QStringLiteral("\\.{3,}|\u2026+|\u22EF+"));
    return pattern;
}

const Regex& explicitCorrection()
{
    static const Regex pattern(QStringLiteral(
        "(?i)\\b(?:no|not|sorry|actually|rather|instead|correction|wait)\\b|\\bi\\s+(?:mean|meant)\\b|"
        "\\b(?:make|scratch)\\s+that\\b|\u4e0d\u5bf9|\u4e0d\u5c0d|\u4e0d\u662f|\u8bf4\u9519|\u8aaa\u932f|"
        "\u66f4\u6b63|\u6539\u6210|\u5e94\u8be5\u662f|\u61c9\u8a72\u662f|\u7b97\u4e86|\u6211[\u8bf4\u8aaa]"
        "\u7684\u662f"));
    return pattern;
}

// The spans of a final that must stay as written (addresses, paths, dotted
// names, versions, times, code and quotes): an ellipsis inside one is part
// of the literal, not an omission.
const std::vector<Regex>& literalPatterns()
{
    static const std::vector<Regex> patterns{
        Regex(QStringLiteral("`[^`]*`")),
        Regex(QStringLiteral("\"[^\"]*\"|\u201C[^\u201D]*\u201D")),
        Regex(QStringLiteral("(?i)\\b(?:https?://|www\\.)\\S+")),
        Regex(QStringLiteral("[\\w.+-]+@[\\w-]+(?:\\.[\\w-]+)+")),
        Regex(QStringLiteral("(?:~|\\.{1,2})?(?:/[\\w.-]+)+/?|\\.{1,2}/[\\w./-]*")),
        Regex(QStringLiteral("\\b\\d{1,2}:\\d{2}(?::\\d{2})?\\b")),
        Regex(QStringLiteral("\\b\\w+(?:\\.\\w+)+\\b")),
    };
    return patterns;
}

std::vector<Regex::Range> literalRanges(const QString& text)
{
    std::vector<Regex::Range> ranges;
    for (const Regex& pattern : literalPatterns()) {
        for (const auto& match : pattern.allMatches(text))
            ranges.push_back(match.range);
    }
    return ranges;
}

bool overlaps(const Regex::Range& a, const Regex::Range& b)
{
    return a.start < b.end() && b.start < a.end();
}

bool isIdeographic(const QString& character)
{
    for (char32_t scalar : character.toUcs4()) {
        if (u_hasBinaryProperty(UChar32(scalar), UCHAR_IDEOGRAPHIC))
            return true;
    }
    return false;
}

const std::vector<QStringList>& spokenEllipsisPhrases()
{
    static const std::vector<QStringList> phrases{
        {QStringLiteral("ellipsis")},
        {QStringLiteral("ellipses")},
        {QStringLiteral("dot"), QStringLiteral("dot"), QStringLiteral("dot")},
        {QStringLiteral("period"), QStringLiteral("period"), QStringLiteral("period")},
        {QStringLiteral("three"), QStringLiteral("dots")},
        {QStringLiteral("three"), QStringLiteral("periods")},
        {QStringLiteral("\u7701"), QStringLiteral("\u7565"), QStringLiteral("\u53f7")},
        {QStringLiteral("\u7701"), QStringLiteral("\u7565"), QStringLiteral("\u865f")},
    };
    return phrases;
}

struct Span {
    qsizetype start;
    qsizetype end;
};

std::vector<Span> spokenEllipsisSpans(const QStringList& tokens)
{
    std::vector<Span> spans;
    for (qsizetype p = 0; p < tokens.size(); ++p) {
        for (const QStringList& phrase : spokenEllipsisPhrases()) {
            qsizetype length = phrase.size();
            if (p + length <= tokens.size() && tokens.mid(p, length) == phrase)
                spans.push_back({p, p + length});
        }
    }
    return spans;
}

bool skipsOnlyRealWords(const std::vector<Span>& spans, qsizetype from, qsizetype to)
{
    for (const Span& span : spans) {
        if (span.start >= from && span.end <= to)
            return false;
    }
    return true;
}

}

QStringList OpenAIRealtimeSTT::omissionTokens(const QString& text)
{
    QStringList tokens;
    QString current;
    auto flush = [&] {
        if (current.isEmpty())
            return;
        qsizetype start = 0;
        qsizetype end = current.size();
        while (start < end && current.at(start) == QLatin1Char('\''))
            ++start;
        while (end > start && current.at(end - 1) == QLatin1Char('\''))
            --end;
        if (end > start)
            tokens.append(current.mid(start, end - start));
        current.clear();
    };
    QString lowered = text.toLower();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, lowered);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; start = end, end = finder.toNextBoundary()) {
        QString character = lowered.mid(start, end - start);
        char32_t first = character.toUcs4().value(0);
        if (isIdeographic(character)) {
            flush();
            tokens.append(character);
        } else if (QChar::isLetterOrNumber(first)) {
            current += character;
        } else if (first == U'\'' || first == U'\u2019') {
            if (current.isEmpty())
                flush();
            else
                current += QLatin1Char('\'');
        } else {
            flush();
        }
    }
    flush();
    return tokens;
}

bool OpenAIRealtimeSTT::isSuspiciouslyShortFinal(const QString& final, const QString& partial)
{
    QString f = final.trimmed();
    QString p = partial.trimmed();
    if (p.isEmpty())
        return false;
    return double(TextUtils::graphemeCount(f)) < 0.7 * double(TextUtils::graphemeCount(p)) && p.startsWith(f);
}

bool OpenAIRealtimeSTT::hasEllipsisOmission(const QString& final, const QString& partial)
{
    if (final.size() > 32768 || partial.size() > 32768)
        return false;
    QString f = final.trimmed();
    QString p = partial.trimmed();
    auto ellipses = omissionEllipsis().allMatches(f);
    if (ellipses.empty() || ellipses.size() > 8)
        return false;
    if (p.isEmpty() || omissionEllipsis().contains(p) || explicitCorrection().contains(p)
        || explicitCorrection().contains(f))
        return false;
    auto literals = literalRanges(f);
    for (const auto& ellipsis : ellipses) {
        for (const auto& literal : literals) {
            if (overlaps(ellipsis.range, literal))
                return false;
        }
    }
    std::vector<QStringList> pieces;
    qsizetype cut = 0;
    for (const auto& ellipsis : ellipses) {
        pieces.push_back(omissionTokens(f.mid(cut, ellipsis.range.start - cut)));
        cut = ellipsis.range.end();
    }
    pieces.push_back(omissionTokens(f.mid(cut)));
    QStringList partialTokens = omissionTokens(p);
    qsizetype total = 0;
    for (const auto& piece : pieces)
        total += piece.size();
    const qsizetype count = partialTokens.size();
    if (pieces.front().size() < 2 || total < 4 || count > 2048 || total >= count)
        return false;
    if (partialTokens.mid(0, pieces.front().size()) != pieces.front())
        return false;
    auto spans = spokenEllipsisSpans(partialTokens);
    std::vector<qsizetype> reachable{pieces.front().size()};
    for (size_t index = 1; index < pieces.size(); ++index) {
        const QStringList& piece = pieces[index];
        if (piece.isEmpty()) {
            if (index + 1 != pieces.size())
                return false;
            return std::any_of(reachable.begin(), reachable.end(), [&](qsizetype position) {
                return position < count && skipsOnlyRealWords(spans, position, count);
            });
        }
        qsizetype length = piece.size();
        qsizetype start = *std::min_element(reachable.begin(), reachable.end()) + 1;
        if (start + length > count)
            return false;
        std::vector<qsizetype> next;
        for (qsizetype i = start; i <= count - length; ++i) {
            if (partialTokens.mid(i, length) != piece)
                continue;
            bool connected = std::any_of(reachable.begin(), reachable.end(), [&](qsizetype position) {
                return position < i && skipsOnlyRealWords(spans, position, i);
            });
            if (connected && std::find(next.begin(), next.end(), i + length) == next.end())
                next.push_back(i + length);
        }
        if (next.empty())
            return false;
        reachable = std::move(next);
    }
    return std::find(reachable.begin(), reachable.end(), count) != reachable.end();
}
