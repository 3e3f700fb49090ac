#include "cleanup/pipeline/SectionSplitting.h"

#include "textrules/CharacterBoundaries.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/EmailAddressFormatting.h"

#include <QHash>
#include <algorithm>
#include <unicode/uchar.h>
#include <vector>

namespace LongTextProcessing {

namespace {

struct Span {
    qsizetype from = 0;
    qsizetype to = 0;
};

bool isLineBreakScalar(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

char32_t firstScalar(const QString& text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(at + 1));
    return c.unicode();
}

bool isSentenceEnd(char32_t c)
{
    return c == U'.' || c == U'!' || c == U'?' || c == U'\u3002' || c == U'\uFF01' || c == U'\uFF1F';
}

}

QStringList chunks(const QString& text, int limit)
{
    Q_ASSERT(limit >= 1);
    limit = std::max(limit, 1);
    QStringList sections;
    if (text.isEmpty())
        return sections;

    // Character starts in UTF-16 units, the end included.
    std::vector<qsizetype> starts;
    const CharacterBoundaries boundaries(text);
    if (boundaries.simple()) {
        starts.resize(size_t(text.size()) + 1);
        for (qsizetype i = 0; i <= text.size(); ++i)
            starts[size_t(i)] = i;
    } else {
        starts = boundaries.starts();
    }
    const qsizetype n = qsizetype(starts.size()) - 1;
    const auto characterIndex = [&starts](qsizetype offset) -> std::optional<qsizetype> {
        const auto it = std::lower_bound(starts.begin(), starts.end(), offset);
        if (it == starts.end() || *it != offset)
            return std::nullopt;
        return qsizetype(it - starts.begin());
    };

    std::vector<Span> spans;
    const auto protect = [&](const std::vector<Regex::Range>& ranges, bool capped) {
        for (const auto& range : ranges) {
            const auto from = characterIndex(range.start);
            const auto to = characterIndex(range.end());
            if (!from || !to)
                continue;
            if (capped && *to - *from > limit)
                continue;
            spans.push_back({*from, *to});
        }
    };
    protect(DictationPunctuation::literalRanges(text), true);
    protect(EmailAddressFormatting::ranges(text), false);
    std::vector<bool> permitted(size_t(n) + 1, true);
    for (const auto& span : spans)
        for (qsizetype p = span.from + 1; p < span.to; ++p)
            permitted[size_t(p)] = false;

    const auto scalarBefore = [&](qsizetype cut) { return firstScalar(text, starts[size_t(cut - 1)]); };
    qsizetype start = 0;
    while (start < n) {
        qsizetype cut = n;
        if (start + limit < n) {
            const qsizetype end = start + limit;
            const qsizetype floor = start + std::max(limit / 2, 1);
            const auto search = [&](auto&& qualifies) -> std::optional<qsizetype> {
                for (qsizetype c = end; c > floor; --c)
                    if (permitted[size_t(c)] && qualifies(scalarBefore(c)))
                        return c;
                return std::nullopt;
            };
            auto found = search(isLineBreakScalar);
            if (!found)
                found = search(isSentenceEnd);
            if (!found)
                found = search([](char32_t c) { return bool(u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE)); });
            cut = found.value_or(end);
            if (!permitted[size_t(cut)]) {
                for (const auto& span : spans) {
                    if (span.from < cut && cut < span.to) {
                        cut = span.from > start ? span.from : span.to;
                        break;
                    }
                }
            }
        }
        sections.append(text.mid(starts[size_t(start)], starts[size_t(cut)] - starts[size_t(start)]));
        start = cut;
    }
    return sections;
}

}
