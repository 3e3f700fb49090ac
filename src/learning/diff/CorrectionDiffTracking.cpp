// Finding the delivered dictation in a field read and following it from one
// read to the next while the user types in and around it.
#include "learning/diff/CorrectionDiff.h"

#include "learning/eligibility/CharacterClasses.h"
#include "learning/eligibility/CorrectionEligibility.h"

#include <climits>

namespace CorrectionDiff {

namespace {

QString decoded(const Units& units, int start, int end)
{
    start = std::max(start, 0);
    end = std::min(end, int(units.size()));
    if (start >= end)
        return QString();
    return QString(reinterpret_cast<const QChar*>(units.data() + start), end - start);
}

// The first and last character of a stretch, from at most four units at
// either end.
QString firstCharacter(const Units& units, int start, int end)
{
    const QStringList chars = CharacterClasses::characters(decoded(units, start, std::min(start + 4, end)));
    return chars.isEmpty() ? QString() : chars.front();
}

QString lastCharacter(const Units& units, int start, int end)
{
    const QStringList chars = CharacterClasses::characters(decoded(units, std::max(end - 4, start), end));
    return chars.isEmpty() ? QString() : chars.back();
}

bool isWordForming(const QString& c)
{
    if (c.isEmpty())
        return false;
    return CharacterClasses::isLetterOrNumber(c) || c == u"'" || c == u"\u2019" || c == u"-" || c == u"_";
}

bool isCJK(const QString& c)
{
    return !c.isEmpty() && CorrectionEligibility::isCJK(c);
}

bool holdsLatinWordCharacter(const Units& units, int start, int end)
{
    for (const QString& c : CharacterClasses::characters(decoded(units, start, end))) {
        if (isWordForming(c) && !isCJK(c))
            return true;
    }
    return false;
}

// Whether text typed at an edge joins the span: the typed edge character is
// word-forming and not CJK and meets a word-forming span edge, unless the
// span edge is CJK and that edge was not opened; otherwise only an open edge.
bool joinsEdge(const QString& typed, const QString& spanEdge, bool open)
{
    if (isWordForming(typed) && !isCJK(typed) && isWordForming(spanEdge) && !(isCJK(spanEdge) && !open))
        return true;
    return open;
}

Units sliced(const Units& units, int start, int end)
{
    start = std::clamp(start, 0, int(units.size()));
    end = std::clamp(end, start, int(units.size()));
    return Units(units.begin() + start, units.begin() + end);
}

}

std::vector<int> occurrences(const Units& needle, const Units& haystack)
{
    std::vector<int> found;
    const size_t n = needle.size();
    if (n == 0 || n > haystack.size())
        return found;
    std::vector<size_t> failure(n, 0);
    for (size_t i = 1, k = 0; i < n; ++i) {
        while (k > 0 && needle[i] != needle[k])
            k = failure[k - 1];
        if (needle[i] == needle[k])
            ++k;
        failure[i] = k;
    }
    for (size_t j = 0, k = 0; j < haystack.size(); ++j) {
        while (k > 0 && haystack[j] != needle[k])
            k = failure[k - 1];
        if (haystack[j] == needle[k])
            ++k;
        if (k == n) {
            found.push_back(int(j + 1 - n));
            k = failure[k - 1];
        }
    }
    return found;
}

bool contains(const Normalized& needle, const Normalized& haystack)
{
    return !needle.units.empty() && !occurrences(matchKeys(needle.units), matchKeys(haystack.units)).empty();
}

Located locate(const Normalized& delivered, const Normalized& field, std::optional<int> caret,
               std::optional<int> selectionBefore)
{
    if (delivered.units.empty())
        return {Located::Kind::notFound, 0};
    const std::vector<int> found = occurrences(matchKeys(delivered.units), matchKeys(field.units));
    if (found.empty())
        return {Located::Kind::notFound, 0};
    std::vector<long long> distance;
    if (caret) {
        std::vector<int> exact;
        for (int k : found) {
            if (field.rawEndOffset(k + delivered.count()) == *caret)
                exact.push_back(k);
        }
        if (exact.size() == 1)
            return {Located::Kind::found, exact.front()};
        for (int k : found)
            distance.push_back(std::llabs(static_cast<long long>(field.rawEndOffset(k + delivered.count())) - *caret));
    } else if (selectionBefore) {
        for (int k : found) {
            const long long difference = static_cast<long long>(field.rawOffset(k)) - *selectionBefore;
            distance.push_back(difference == 1 ? 0 : std::llabs(difference));
        }
    } else {
        if (found.size() == 1)
            return {Located::Kind::found, found.front()};
        return {Located::Kind::ambiguous, 0};
    }
    const long long best = *std::min_element(distance.begin(), distance.end());
    std::vector<int> nearest;
    for (size_t i = 0; i < found.size(); ++i) {
        if (distance[i] == best)
            nearest.push_back(found[i]);
    }
    if (nearest.size() == 1)
        return {Located::Kind::found, nearest.front()};
    return {Located::Kind::ambiguous, 0};
}

std::vector<Change> coalescedAtEdges(const std::vector<Change>& input, const Span& span)
{
    std::vector<Change> result = input;
    for (int position : {span.start, span.end}) {
        const auto straddles = std::find_if(result.begin(), result.end(),
                                            [position](const Change& c) { return c.oa < position && position < c.ob; });
        if (straddles == result.end())
            continue;
        size_t first = size_t(straddles - result.begin());
        size_t last = first;
        while (first > 0 && result[first].oa - result[first - 1].ob < edgeGap)
            --first;
        while (last + 1 < result.size() && result[last + 1].oa - result[last].ob < edgeGap)
            ++last;
        if (first == last)
            continue;
        const Change merged{result[first].oa, result[last].ob, result[first].na, result[last].nb};
        result.erase(result.begin() + long(first), result.begin() + long(last) + 1);
        result.insert(result.begin() + long(first), merged);
    }
    return result;
}

Mapped map(const Span& span, const Units& old, const Units& revised)
{
    const int s = span.start;
    const int e = span.end;
    if (!(0 <= s && s < e && e <= int(old.size())) || revised.empty())
        return std::nullopt;
    if (old == revised)
        return span;
    const QString spanFirst = firstCharacter(old, s, e);
    const QString spanLast = lastCharacter(old, s, e);
    const std::vector<Change> edits = coalescedAtEdges(changes(old, revised), span);
    if (edits.empty())
        return span;
    int startShift = 0;
    int endShift = 0;
    std::optional<int> fixedStart;
    std::optional<int> fixedEnd;
    Span result = span;
    for (const Change& c : edits) {
        const int delta = (c.nb - c.na) - (c.ob - c.oa);
        if (c.oa == c.ob) {
            const int p = c.oa;
            if (p < s) {
                startShift += delta;
                endShift += delta;
            } else if (p == s) {
                if (joinsEdge(lastCharacter(revised, c.na, c.nb), spanFirst, span.headOpen)) {
                    endShift += delta;
                } else {
                    startShift += delta;
                    endShift += delta;
                }
            } else if (p < e) {
                endShift += delta;
            } else if (p == e) {
                if (joinsEdge(firstCharacter(revised, c.na, c.nb), spanLast, span.tailOpen))
                    endShift += delta;
            }
            continue;
        }
        if (c.ob <= s) {
            startShift += delta;
            endShift += delta;
        } else if (c.oa < s && e < c.ob) {
            fixedStart = c.na;
            fixedEnd = c.nb;
            result.crossedStart = true;
            result.crossedEnd = true;
        } else if (c.oa < s) {
            fixedStart = c.na;
            result.crossedStart = true;
            endShift += delta;
        } else if (c.oa < e && e < c.ob) {
            fixedEnd = c.nb;
            result.crossedEnd = true;
        } else if (c.oa >= e) {
            // Wholly behind the span.
        } else {
            endShift += delta;
            if (holdsLatinWordCharacter(old, c.oa, c.ob)) {
                if (c.ob == e)
                    result.tailOpen = true;
                if (c.oa == s)
                    result.headOpen = true;
            }
        }
    }
    result.start = fixedStart.value_or(s + startShift);
    result.end = fixedEnd.value_or(e + endShift);
    if (result.start < 0 || result.end > int(revised.size()) || result.start >= result.end)
        return std::nullopt;
    return result;
}

Anchors anchors(const Span& span, const Units& text, bool textStartsField, bool textEndsField)
{
    Anchors result;
    result.prefix = sliced(text, std::max(0, span.start - anchorLimit), span.start);
    result.suffix = sliced(text, span.end, std::min(span.end + anchorLimit, int(text.size())));
    result.atFieldStart = span.start == 0 && textStartsField;
    result.atFieldEnd = span.end == int(text.size()) && textEndsField;
    return result;
}

Mapped relocate(const Anchors& anchors, const Span& previous, const Units& text, bool textStartsField,
                bool textEndsField)
{
    const Units keys = matchKeys(text);
    int start = 0;
    if (!anchors.prefix.empty()) {
        const std::vector<int> found = occurrences(matchKeys(anchors.prefix), keys);
        if (found.size() != 1)
            return std::nullopt;
        start = found.front() + int(anchors.prefix.size());
    } else if (!(anchors.atFieldStart && textStartsField)) {
        return std::nullopt;
    }
    int end = int(text.size());
    if (!anchors.suffix.empty()) {
        std::vector<int> after;
        for (int k : occurrences(matchKeys(anchors.suffix), keys)) {
            if (k >= start)
                after.push_back(k);
        }
        if (after.size() != 1)
            return std::nullopt;
        end = after.front();
    } else if (!(anchors.atFieldEnd && textEndsField)) {
        return std::nullopt;
    }
    if (start >= end)
        return std::nullopt;
    Span span = previous;
    span.start = start;
    span.end = end;
    return span;
}

bool rebindAccepts(const QString& replacementText, const Anchors& anchors, const Span& previous,
                   const Normalized& spanText, const std::optional<Normalized>& delivered)
{
    const Normalized field = normalize(replacementText);
    if (field.isBlank())
        return false;
    if (!relocate(anchors, previous, field.units, true, true))
        return false;
    if (!anchors.prefix.empty() && !anchors.suffix.empty())
        return true;
    const Normalized trimmedSpan = spanText.trimmed();
    if (!trimmedSpan.units.empty() && contains(trimmedSpan, field))
        return true;
    return delivered && !delivered->units.empty() && contains(*delivered, field);
}

}
