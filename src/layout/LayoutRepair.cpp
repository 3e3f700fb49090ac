// Checking and repairing the layout of an accepted rewrite: the spoken list
// rebuilt as numbered or bulleted lines, a letter laid out, an afterthought
// set off after its list. A repair only moves line breaks, drops spoken
// ordinals and capitalises a line's first word; anything else refuses it.
#include "layout/LayoutChars.h"
#include "layout/LayoutIntent.h"
#include "layout/LayoutStructure.h"
#include "layout/LayoutWords.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/RewriteChecks.h"

using namespace Qt::Literals::StringLiterals;
using LayoutIntent::Kind;

namespace {
using namespace LayoutStructure;

qsizetype spanEnd(const Span& s)
{
    return s.start + s.length;
}

Regex::Range shifted(Regex::Range r, qsizetype by)
{
    return {r.start + by, r.length};
}

bool overlaps(Regex::Range a, Regex::Range b)
{
    return std::max(a.start, b.start) < std::min(a.end(), b.end());
}

struct Item {
    Regex::Range range;
    std::vector<Regex::Range> removed;
};

struct Items {
    std::vector<Item> items;
    std::size_t firstSpan = 0;
    std::size_t lastSpan = 0;
};

bool runsOneToN(const std::vector<int>& values, int n)
{
    if (static_cast<int>(values.size()) != n)
        return false;
    for (int k = 0; k < n; ++k) {
        if (values[k] != k + 1)
            return false;
    }
    return true;
}

// Items that open with a spoken ordinal, one per sentence.
std::optional<Items> sentenceItems(const std::vector<Span>& spans, int n)
{
    std::vector<std::pair<std::size_t, LayoutIntent::OrdinalMatch>> found;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (auto m = LayoutIntent::leadingOrdinal(spans[i].text))
            found.emplace_back(i, std::move(*m));
    }
    std::vector<int> values;
    for (const auto& f : found)
        values.push_back(f.second.value);
    if (!runsOneToN(values, n))
        return std::nullopt;
    Items out;
    out.firstSpan = found.front().first;
    out.lastSpan = found.back().first;
    for (std::size_t k = 0; k < found.size(); ++k) {
        const Span& span = spans[found[k].first];
        const qsizetype end = k + 1 < found.size() ? spans[found[k + 1].first].start : spanEnd(span);
        Item item{{span.start, end - span.start}, {shifted(found[k].second.range, span.start)}};
        if (found[k].second.connectorRange)
            item.removed.push_back(shifted(*found[k].second.connectorRange, span.start));
        out.items.push_back(std::move(item));
    }
    return out;
}

// Items said as the clauses of one sentence.
std::optional<Items> clauseItems(const std::vector<Span>& spans, int n)
{
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const auto scan = LayoutIntent::clauseScan(spans[i].text, false);
        std::vector<int> values;
        for (const auto& m : scan.ordinals)
            values.push_back(m.value);
        if (scan.clauses != n || !runsOneToN(values, n) || !scan.ordinals.front().atSentenceStart)
            continue;
        const Span& span = spans[i];
        Items out;
        out.firstSpan = out.lastSpan = i;
        for (std::size_t k = 0; k < scan.ordinals.size(); ++k) {
            const auto& m = scan.ordinals[k];
            const qsizetype start = span.start + (m.connectorRange ? m.connectorRange->start : m.range.start);
            const bool nextHasSeparator = k + 1 < scan.ordinals.size() && scan.ordinals[k + 1].separatorLocation;
            const qsizetype end
                = nextHasSeparator ? span.start + *scan.ordinals[k + 1].separatorLocation : spanEnd(span);
            Item item{{start, end - start}, {shifted(m.range, span.start)}};
            if (m.connectorRange)
                item.removed.push_back(shifted(*m.connectorRange, span.start));
            out.items.push_back(std::move(item));
        }
        return out;
    }
    return std::nullopt;
}

QString sourceBetween(const QString& source, const Span& first, const Span& last)
{
    return source.mid(first.start, spanEnd(last) - first.start);
}

bool isLineBreak(QChar c)
{
    return QStringView(u"\n\v\f\r\u0085\u2028\u2029").contains(c);
}

QString firstWord(const QString& sentence)
{
    const QStringList words = LayoutIntent::wordList(LayoutIntent::classified(sentence));
    return words.isEmpty() ? QString() : words.first();
}

std::vector<qsizetype> markedLines(const QStringList& lines)
{
    std::vector<qsizetype> out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (marker(lines[i]))
            out.push_back(i);
    }
    return out;
}

bool consecutive(const std::vector<qsizetype>& indices)
{
    for (std::size_t i = 1; i < indices.size(); ++i) {
        if (indices[i] != indices[i - 1] + 1)
            return false;
    }
    return true;
}

QString withoutMarker(const QString& line)
{
    const auto m = marker(line);
    return m ? line.mid(m->length) : line;
}

struct Token {
    QString text;
    bool lineStart = false;
};

std::vector<Token> tokens(const QString& text, const std::vector<Regex::Range>& excluding)
{
    std::vector<Token> out;
    qsizetype offset = 0;
    for (const QString& line : text.split(u'\n')) {
        const auto m = marker(line);
        const qsizetype skip = m ? m->length : 0;
        bool first = true;
        for (const auto& t : wordTokens(line)) {
            if (t.start < skip)
                continue;
            const Regex::Range at{offset + t.start, t.length};
            if (std::any_of(excluding.begin(), excluding.end(), [&](const Regex::Range& r) { return overlaps(r, at); }))
                continue;
            out.push_back({t.text, first});
            first = false;
        }
        offset += line.size() + 1;
    }
    return out;
}

qsizetype questions(const QString& text)
{
    return text.count(u'?') + text.count(u'？');
}

Result unchanged(const QString& text, Check check)
{
    return {text, check};
}
}

namespace LayoutStructure {

Slice slice(Regex::Range range, const std::vector<Regex::Range>& removed, const QString& source)
{
    std::vector<Regex::Range> kept;
    for (const auto& r : removed) {
        if (overlaps(r, range))
            kept.push_back(r);
    }
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    QString out;
    qsizetype cursor = range.start;
    for (const auto& r : kept) {
        if (cursor < r.start)
            out += QStringView(source).mid(cursor, r.start - cursor);
        cursor = std::max(cursor, r.end());
    }
    if (cursor < range.end())
        out += QStringView(source).mid(cursor, range.end() - cursor);
    qsizetype start = range.start;
    while (start < range.end()) {
        const auto inside = std::find_if(kept.begin(), kept.end(),
                                         [start](const auto& r) { return r.start <= start && start < r.end(); });
        if (inside != kept.end()) {
            start = inside->end();
            continue;
        }
        if (!source.at(start).isSurrogate() && source.at(start).isSpace()) {
            ++start;
            continue;
        }
        break;
    }
    return {out.trimmed(), start};
}

QString capitalized(const QString& text, qsizetype at, const QString& source, const Context& ctx)
{
    if (ctx.target.assistant || text.isEmpty())
        return text;
    const char32_t first = LayoutChars::codePointAt(text, 0);
    if (!LayoutChars::isLowerCaseLetter(first) || LayoutChars::isIdeographic(first))
        return text;
    qsizetype end = 0;
    while (end < text.size()) {
        const QChar c = text.at(end);
        if (!(c.isLetterOrNumber() || c.isSurrogate() || c == u'\'' || c == u'’' || c == u'-'))
            break;
        ++end;
    }
    const QString word = text.left(end);
    const qsizetype firstLength = LayoutChars::codePointLength(first);
    for (qsizetype i = firstLength; i < word.size(); ++i) {
        if (word.at(i).isUpper() || word.at(i).isDigit())
            return text;
    }
    const QString lower = word.toLower();
    if (LayoutWords::lowercaseNames().contains(lower) || startsCommandLine(text, lower))
        return text;
    static const QString vowels = u"aeiouyàâäéèêëîïôöùûü"_s;
    if (std::none_of(lower.begin(), lower.end(), [](QChar c) { return vowels.contains(c); }))
        return text;
    for (const QString& term : ctx.dictionary) {
        if (term.compare(word, Qt::CaseInsensitive) == 0)
            return text;
    }
    for (const auto& r : DictationPunctuation::literalRanges(source)) {
        if (r.start <= at && at < r.end())
            return text;
    }
    return text.left(firstLength).toUpper() + text.mid(firstLength);
}

std::optional<QString> withColon(const QString& text, LayoutIntent::Script script)
{
    if (text.isEmpty())
        return std::nullopt;
    const QChar last = text.back();
    if (last == u':' || last == u'：')
        return text;
    if (last == u'。')
        return text.chopped(1) + u'：';
    if (last == u'.')
        return text.chopped(1) + (script == LayoutIntent::Script::french ? u" :"_s : u":"_s);
    return std::nullopt;
}

bool hasListShape(const QString& text, int items, bool numbered)
{
    const QStringList lines = text.split(u'\n');
    const auto marked = markedLines(lines);
    if (items == 0 || static_cast<int>(marked.size()) != items || !consecutive(marked))
        return false;
    for (std::size_t k = 0; k < marked.size(); ++k) {
        const auto m = marker(lines[marked[k]]);
        if (numbered ? m->number.value_or(-1) != static_cast<int>(k) + 1 : !m->bullet)
            return false;
        const QString content = lines[marked[k]].mid(m->length).trimmed();
        if (content.isEmpty() || LayoutIntent::opensWithAfterthought(content))
            return false;
    }
    return true;
}

bool conservesTokens(const QString& accepted, const std::vector<Regex::Range>& removed, const QString& fixed)
{
    for (const auto& r : removed) {
        if (!LayoutIntent::isRemovableFragment(accepted.mid(r.start, r.length), accepted.mid(r.end())))
            return false;
    }
    const auto a = tokens(accepted, removed);
    const auto f = tokens(fixed, {});
    if (a.size() != f.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const QString& x = a[i].text;
        const QString& y = f[i].text;
        if (x == y)
            continue;
        const bool recased = f[i].lineStart && x.size() == y.size() && !x.isEmpty()
            && QStringView(x).mid(1) == QStringView(y).mid(1) && x.left(1).toUpper() == y.left(1);
        if (!recased)
            return false;
    }
    return questions(accepted) == questions(fixed);
}

Rebuilt rebuildOrdinal(const std::vector<Span>& spans, const QString& source, const Context& ctx)
{
    const int n = ctx.intent.itemCount;
    if (n < 2)
        return Refusal::count;
    auto found = sentenceItems(spans, n);
    if (!found && ctx.intent.clauseForm)
        found = clauseItems(spans, n);
    if (!found || static_cast<int>(found->items.size()) != n)
        return Refusal::count;

    const std::vector<Span> lead(spans.begin(), spans.begin() + found->firstSpan);
    const std::vector<Span> trailing(spans.begin() + found->lastSpan + 1, spans.end());
    if (ctx.intent.trailingUnmarked)
        return Refusal::trailing;
    if (!trailing.empty()) {
        const bool allAfterthoughts = std::all_of(trailing.begin(), trailing.end(), [](const Span& s) {
            return LayoutIntent::opensWithAfterthought(s.text) && !LayoutIntent::refersBackToOneItem(s.text);
        });
        if (!allAfterthoughts || ctx.intent.trailingRefersBack)
            return Refusal::trailing;
    }
    QString text;
    if (!lead.empty()) {
        const QString& lastLead = lead.back().text;
        if (!ctx.intent.hasIntroduction || LayoutIntent::endsWithQuestionOrExclamation(lastLead)
            || !ctx.intent.introIsRequest || !LayoutIntent::isColonIntro(lastLead, n))
            return Refusal::intro;
        const auto intro
            = withColon(capitalized(sourceBetween(source, lead.front(), lead.back()), lead.front().start, source, ctx),
                        ctx.intent.script);
        if (!intro)
            return Refusal::intro;
        text = *intro + u'\n';
    }
    Built built;
    QStringList lines;
    for (int k = 0; k < n; ++k) {
        const Item& item = found->items[k];
        const Slice s = slice(item.range, item.removed, source);
        if (s.text.isEmpty())
            return Refusal::count;
        lines << QString::number(k + 1) + u". "_s + capitalized(s.text, s.start, source, ctx);
        built.removed.insert(built.removed.end(), item.removed.begin(), item.removed.end());
    }
    text += lines.join(u'\n');
    if (!trailing.empty())
        text += u"\n\n"_s + sourceBetween(source, trailing.front(), trailing.back());
    built.text = text;
    built.items = n;
    built.numbered = true;
    return built;
}

Rebuilt rebuildTasks(const std::vector<Span>& spans, const QString& source, const Context& ctx)
{
    const int n = ctx.intent.itemCount;
    const QStringList said = LayoutIntent::sentences(ctx.transcript).body;
    if (static_cast<int>(spans.size()) != n || static_cast<int>(said.size()) != n)
        return Refusal::count;
    QStringList lines;
    for (int i = 0; i < n; ++i) {
        const QString saidFirst = firstWord(said[i]);
        if (firstWord(spans[i].text) != saidFirst || saidFirst.isEmpty())
            return Refusal::count;
        lines << u"- "_s + capitalized(spans[i].text, spans[i].start, source, ctx);
    }
    return Built{lines.join(u'\n'), {}, n, false};
}

std::optional<Refusal> verify(const QString& fixed, const QString& accepted, const std::vector<Regex::Range>& removed,
                              std::optional<int> items, bool numbered, const Context& ctx)
{
    const QString& transcript = ctx.transcript;
    // The rewrite's own basic check, literals and English words included; it
    // reads spoken addresses as written ones, as the rewrite did.
    if (RewriteVerification::basicCheckFailure(transcript, fixed))
        return Refusal::basic;
    if (RewriteVerification::requiresLayoutVerification(transcript, fixed))
        return Refusal::scope;
    if (RewriteVerification::missingStickyWords(transcript, fixed).size()
        > RewriteVerification::missingStickyWords(transcript, accepted).size())
        return Refusal::sticky;
    if (!conservesTokens(accepted, removed, fixed))
        return Refusal::tokens;
    if (items && !hasListShape(fixed, *items, numbered))
        return Refusal::count;
    const Result again = validate(fixed, ctx, false);
    const bool settled = again.check == Check::valid() || again.check == Check::notApplicable()
        || again.check == Check::notApplicableCounted();
    if (again.text != fixed || !settled)
        return Refusal::idempotence;
    return std::nullopt;
}

Result validate(const QString& text, const Context& ctx, bool corrections)
{
    const LayoutIntent::Result& intent = ctx.intent;
    if (!intent.strong || intent.kind == Kind::none)
        return unchanged(text, Check::notApplicable());
    const QStringList lines = text.split(u'\n');
    const auto marked = markedLines(lines);
    if (marked.empty()) {
        if (corrections && intent.kind == Kind::ordinalList && intent.letter) {
            if (auto repaired = letterBody(text, lines, ctx))
                return *repaired;
        }
        return unchanged(text, Check::mismatch(Mismatch::itemCount));
    }
    if (!consecutive(marked))
        return unchanged(text, Check::mismatch(Mismatch::itemCount));
    const auto n = static_cast<std::size_t>(std::max(intent.itemCount, 0));
    if (corrections && marked.size() == n + 1
        && (intent.kind == Kind::ordinalList || intent.kind == Kind::countedList)) {
        const QString last = withoutMarker(lines[marked.back()]);
        if (LayoutIntent::opensWithAfterthought(last)) {
            if (intent.trailingRefersBack || LayoutIntent::refersBackToOneItem(last))
                return unchanged(text, Check::mismatch(Mismatch::afterthoughtAsItem));
            return detach(text, lines, marked.back(), ctx);
        }
    }
    if (marked.size() != n)
        return unchanged(text, Check::mismatch(Mismatch::itemCount));
    const bool anyNumber
        = std::any_of(marked.begin(), marked.end(), [&](qsizetype i) { return marker(lines[i])->number.has_value(); });
    if (anyNumber) {
        for (std::size_t k = 0; k < marked.size(); ++k) {
            if (marker(lines[marked[k]])->number != static_cast<int>(k) + 1)
                return unchanged(text, Check::mismatch(Mismatch::numbering));
        }
    }
    for (const qsizetype i : marked) {
        if (LayoutIntent::opensWithAfterthought(withoutMarker(lines[i])))
            return unchanged(text, Check::mismatch(Mismatch::afterthoughtAsItem));
    }
    std::vector<qsizetype> above;
    for (qsizetype i = 0; i < marked.front(); ++i) {
        if (!lines[i].trimmed().isEmpty())
            above.push_back(i);
    }
    if (intent.letter && !above.empty()) {
        const QString first = lines[above.front()].trimmed();
        if (LayoutIntent::greetingLength(first) == first.size())
            above.erase(above.begin());
    }
    if (intent.hasIntroduction) {
        if (above.size() >= 2 && inventedHeading(lines[above.front()], ctx.transcript))
            return unchanged(text, Check::mismatch(Mismatch::introAdded));
        return unchanged(text, Check::valid());
    }
    if (!above.empty())
        return unchanged(text, Check::mismatch(Mismatch::introAdded));
    return unchanged(text, Check::valid());
}

Result apply(const QString& accepted, const QString& transcript, const LayoutIntent::Result& intent, Target target,
             const QStringList& dictionary)
{
    const Context ctx{transcript, intent, target, dictionary};
    if (std::any_of(accepted.begin(), accepted.end(), isLineBreak))
        return validate(accepted, ctx, true);
    const std::vector<Span> all = spans(accepted);
    if (all.empty())
        return unchanged(accepted, Check::notApplicable());
    const bool listWanted = intent.strong && (intent.kind == Kind::ordinalList || intent.kind == Kind::taskRun);

    Rebuilt rebuilt = Refusal::count;
    Check check = Check::notApplicable();
    if (intent.letter && target.letterLayout) {
        const auto letter = parseLetter(all, accepted);
        if (!letter)
            return unchanged(accepted, Check::refused(Refusal::intro));
        if (listWanted && intent.kind == Kind::taskRun) {
            rebuilt = rebuildTasks(letter->body, accepted, ctx);
        } else if (listWanted) {
            rebuilt = rebuildOrdinal(letter->body, accepted, ctx);
        } else {
            const Span& first = letter->body.front();
            rebuilt
                = Built{capitalized(sourceBetween(accepted, first, letter->body.back()), first.start, accepted, ctx),
                        {},
                        std::nullopt,
                        false};
        }
        if (auto* built = std::get_if<Built>(&rebuilt))
            built->text = letter->greeting + u"\n\n"_s + built->text + u"\n\n"_s + letter->closing;
        check = Check::fixed(Fix::letter);
    } else if (intent.kind == Kind::countedList) {
        return unchanged(accepted, Check::notApplicableCounted());
    } else if (!listWanted) {
        return unchanged(accepted, Check::notApplicable());
    } else if (intent.kind == Kind::taskRun) {
        rebuilt = rebuildTasks(all, accepted, ctx);
        check = Check::fixed(Fix::task);
    } else {
        rebuilt = rebuildOrdinal(all, accepted, ctx);
        check = Check::fixed(Fix::ordinal);
    }
    if (const auto* refusal = std::get_if<Refusal>(&rebuilt))
        return unchanged(accepted, Check::refused(*refusal));
    const Built& built = std::get<Built>(rebuilt);
    if (const auto r = verify(built.text, accepted, built.removed, built.items, built.numbered, ctx))
        return unchanged(accepted, Check::refused(*r));
    return {built.text, check};
}

std::optional<Result> letterBody(const QString& text, const QStringList& lines, const Context& ctx)
{
    if (lines.size() < 5 || !LayoutChars::isBlankLine(lines[1]) || !LayoutChars::isBlankLine(lines[3]))
        return std::nullopt;
    if (LayoutIntent::greetingLength(lines[0]) != lines[0].size())
        return std::nullopt;
    const QStringList closing = lines.mid(4);
    if (std::any_of(closing.begin(), closing.end(), [](const QString& l) { return LayoutChars::isBlankLine(l); }))
        return std::nullopt;
    if (!LayoutIntent::closingSentence().contains(closing.join(u' ')))
        return std::nullopt;
    const qsizetype offset = lines[0].size() + 1 + lines[1].size() + 1;
    const auto body = spans(text, std::pair<qsizetype, qsizetype>{offset, lines[2].size()});
    if (body.empty())
        return std::nullopt;
    const Rebuilt rebuilt = rebuildOrdinal(body, text, ctx);
    if (const auto* refusal = std::get_if<Refusal>(&rebuilt))
        return unchanged(text, Check::refused(*refusal));
    const Built& built = std::get<Built>(rebuilt);
    const QString fixed = lines[0] + u"\n\n"_s + built.text + u"\n\n"_s + closing.join(u'\n');
    if (const auto r = verify(fixed, text, built.removed, built.items, true, ctx))
        return unchanged(text, Check::refused(*r));
    return Result{fixed, Check::fixed(Fix::ordinal)};
}

Result detach(const QString& text, const QStringList& lines, qsizetype last, const Context& ctx)
{
    QStringList out = lines;
    const auto m = marker(out[last]);
    if (m)
        out[last] = out[last].mid(m->length);
    out.insert(last, QString());
    const QString fixed = out.join(u'\n');
    const bool numbered = m && m->number.has_value();
    if (const auto r = verify(fixed, text, {}, ctx.intent.itemCount, numbered, ctx))
        return unchanged(text, Check::refused(*r));
    return {fixed, Check::fixed(Fix::detach)};
}
}
