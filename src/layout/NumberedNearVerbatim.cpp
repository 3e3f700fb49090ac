// A candidate that only turned single-word spoken ordinals ("First,",
// "Second,") into numbers at the same word positions still counts as
// near-verbatim.
#include "layout/LayoutIntent.h"
#include "layout/LayoutStructure.h"
#include "layout/ParagraphLayout.h"
#include "textrules/EnumerationCues.h"
#include "textrules/MeaningGuard.h"
#include "textrules/RewriteChecks.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const Regex& leadingNumber()
{
    static const Regex r(uR"((?m)^[\t ]*([0-9]{1,2})\.[\t ]+)"_s);
    return r;
}

QString removing(std::vector<Regex::Range> ranges, const QString& source)
{
    std::sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.start > b.start; });
    QString out = source;
    for (const auto& r : ranges)
        out.remove(r.start, r.length);
    return out;
}

// Word positions without the fillers a speaker says between words.
qsizetype position(const QString& text, qsizetype location)
{
    static const QSet<QString> fillers{u"um"_s, u"uh"_s, u"uhm"_s, u"umm"_s, u"erm"_s, u"hmm"_s, u"嗯"_s, u"呃"_s};
    const QStringList tokens = MeaningGuard::tokens(text.left(location));
    return std::count_if(tokens.begin(), tokens.end(), [](const QString& t) { return !fillers.contains(t); });
}
}

namespace LayoutStructure {
bool acceptsNumberedNearVerbatim(const QString& source, const QString& candidate, const LayoutIntent::Result& intent,
                                 const std::optional<QStringList>& languages)
{
    if (!EnumerationCues::hasSpokenEnumeration(source))
        return false;
    if (intent.kind != LayoutIntent::Kind::ordinalList || !intent.strong || !intent.singleTokenOrdinals
        || intent.clauseForm)
        return false;
    const int n = intent.itemCount;
    if (n < 2)
        return false;
    const auto numbers = leadingNumber().allMatches(candidate);
    if (static_cast<int>(numbers.size()) != n)
        return false;
    for (int k = 0; k < n; ++k) {
        if (numbers[k].captured(candidate, 1).toInt() != k + 1)
            return false;
    }
    std::vector<qsizetype> ordinalLocations;
    std::vector<Regex::Range> removals;
    qsizetype cursor = 0;
    for (const QString& sentence : ParagraphLayout::split(source)) {
        const qsizetype at = source.indexOf(sentence, cursor);
        if (at < 0)
            return false;
        for (const auto& m : LayoutIntent::clauseScan(sentence, true).ordinals) {
            if (!m.atSentenceStart || !m.singleToken)
                return false;
            ordinalLocations.push_back(at + m.range.start);
            const qsizetype from = m.connectorRange ? m.connectorRange->start : m.range.start;
            removals.push_back({at + from, m.range.end() - from});
        }
        cursor = at + sentence.size();
    }
    if (static_cast<int>(ordinalLocations.size()) != n)
        return false;
    std::vector<Regex::Range> numberRanges;
    for (const auto& m : numbers)
        numberRanges.push_back(m.range);
    if (!RewriteVerification::isNearVerbatim(removing(removals, source), removing(numberRanges, candidate), {},
                                             languages))
        return false;
    if (RewriteVerification::requiresLayoutVerification(source, candidate))
        return false;
    for (int k = 0; k < n; ++k) {
        if (position(candidate, numbers[k].range.start) != position(source, ordinalLocations[k]))
            return false;
    }
    return true;
}
}
