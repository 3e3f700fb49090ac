// Spoken ordinals that open a clause ("first", "the second thing is",
// "premièrement", "第三"), the clause scan that finds them, and the ordinal
// list they make.
#include "layout/LayoutChars.h"
#include "layout/LayoutIntent.h"
#include "layout/LayoutWords.h"
#include "layout/SentenceForms.h"
#include "textrules/MeaningGuard.h"

#include <array>

using namespace Qt::Literals::StringLiterals;
using LayoutIntent::OrdinalMatch;

namespace {
constexpr int firstBarePattern = 5;
constexpr int lastBarePattern = 7;
constexpr int frenchPattern = 7;
constexpr int chinesePattern = 8;

const std::array<Regex, 11>& ordinalPatterns()
{
    const auto ci = Regex::Option::CaseInsensitive;
    static const std::array<Regex, 11> patterns{
        Regex(
            uR"((?<w>the\s+(?<v>first|second|third|fourth|fifth|sixth|seventh|eighth|ninth|tenth)\s+(?:one|thing|point|item|step|question|issue|task|change|request|problem|reason|option|idea)\s+is)\b\s*[,:：，、]?\s*)"_s,
            ci),
        Regex(
            uR"((?<w>the\s+(?<v>first|second|third|fourth|fifth|sixth|seventh|eighth|ninth|tenth)\s+is)\b\s*[,:：，、]?\s*)"_s,
            ci),
        Regex(
            uR"((?<w>(?<v>first|second|third|fourth|fifth|sixth|seventh|eighth|ninth|tenth)\s+is)\b\s*[,:：，、]?\s*)"_s,
            ci),
        Regex(uR"((?<w>(?<v>first)\s+of\s+all)\b\s*[,:：，、]?\s*)"_s, ci),
        Regex(
            uR"((?<w>(?<v>firstly|secondly|thirdly|fourthly|fifthly|sixthly|seventhly|eighthly|ninthly|tenthly))\b\s*[,:：，、]?\s*)"_s,
            ci),
        Regex(uR"((?<w>(?:number|item)\s+(?<v>one|two|three|four|five|six|seven|eight|nine|ten))\b\s*[,:：，、]?\s*)"_s,
              ci),
        Regex(
            uR"((?<w>(?<v>first|second|third|fourth|fifth|sixth|seventh|eighth|ninth|tenth))\b(?![\-'’])(?!\s+(?:time|times|visit|visits|attempt|attempts|try|tries|round|rounds|day|days|week|weeks|month|months|year|years|morning|night|name|place|aid|nations|class)\b)\s*[,:：，、]?\s*)"_s,
            ci),
        Regex(
            uR"((?<w>(?<v>premi[eè]rement|en\s+premier|deuxi[eè]mement|secondement|en\s+deuxi[eè]me|en\s+second|troisi[eè]mement|quatri[eè]mement|cinqui[eè]mement))\b(?!\s+(?:fois|jour|semaine)\b)\s*[,:：，、]?\s*)"_s,
            ci),
        Regex(
            uR"((?<w>第(?<v>[一二三四五六七八九十])(?![次天年名周週届屆期批轮輪位])[点點个個条條项項件]?)\s*[,:：，、]?\s*)"_s,
            ci),
        Regex(uR"((?<w>(?<v>[一二三四五六七八九十])是)\s*[,:：，、]?\s*)"_s, ci),
        Regex(uR"((?<w>(?<v>首先|其次))\s*[,:：，、]?\s*)"_s, ci),
    };
    return patterns;
}

const QHash<QString, int>& ordinalValues()
{
    static const QHash<QString, int> table{
        {u"first"_s, 1},        {u"firstly"_s, 1},       {u"premièrement"_s, 1},  {u"premierement"_s, 1},
        {u"en premier"_s, 1},   {u"首先"_s, 1},          {u"second"_s, 2},        {u"secondly"_s, 2},
        {u"deuxièmement"_s, 2}, {u"deuxiemement"_s, 2},  {u"secondement"_s, 2},   {u"en deuxième"_s, 2},
        {u"en deuxieme"_s, 2},  {u"en second"_s, 2},     {u"其次"_s, 2},          {u"third"_s, 3},
        {u"thirdly"_s, 3},      {u"troisièmement"_s, 3}, {u"troisiemement"_s, 3}, {u"fourth"_s, 4},
        {u"fourthly"_s, 4},     {u"quatrièmement"_s, 4}, {u"quatriemement"_s, 4}, {u"fifth"_s, 5},
        {u"fifthly"_s, 5},      {u"cinquièmement"_s, 5}, {u"cinquiemement"_s, 5}, {u"sixth"_s, 6},
        {u"sixthly"_s, 6},      {u"seventh"_s, 7},       {u"seventhly"_s, 7},     {u"eighth"_s, 8},
        {u"eighthly"_s, 8},     {u"ninth"_s, 9},         {u"ninthly"_s, 9},       {u"tenth"_s, 10},
        {u"tenthly"_s, 10}};
    return table;
}

// The words an ordinal can open with; a clause that opens with none of
// them is passed over without running the eleven patterns.
bool mayOpenOrdinal(const QString& text, qsizetype at)
{
    static const QSet<QString> openers = [] {
        QSet<QString> s{u"the"_s, u"number"_s, u"item"_s, u"en"_s};
        for (auto it = ordinalValues().cbegin(); it != ordinalValues().cend(); ++it) {
            if (!LayoutChars::containsIdeographic(it.key()))
                s.insert(it.key().section(u' ', 0, 0));
        }
        return s;
    }();
    static const QSet<QString> seconds = [] {
        QSet<QString> s{u"premier"_s, u"deuxième"_s, u"deuxieme"_s, u"second"_s};
        for (auto it = LayoutWords::numberValues().cbegin(); it != LayoutWords::numberValues().cend(); ++it)
            s.insert(it.key());
        for (auto it = ordinalValues().cbegin(); it != ordinalValues().cend(); ++it)
            s.insert(it.key());
        return s;
    }();
    if (at >= text.size())
        return false;
    const QChar c = text.at(at);
    if (QStringView(u"第一二三四五六七八九十首其").contains(c))
        return true;
    const auto wordAt = [&text](qsizetype from) {
        qsizetype end = from;
        while (end < text.size() && end - from <= 14 && text.at(end).isLetter())
            ++end;
        return end - from > 14 ? QString() : text.mid(from, end - from).toLower();
    };
    const QString first = wordAt(at);
    if (first.isEmpty() || !openers.contains(first))
        return false;
    // "the", "number", "item" and "en" open an ordinal only before an
    // ordinal or number word ("the second", "number two", "en premier").
    if (first != u"the" && first != u"number" && first != u"item" && first != u"en")
        return true;
    qsizetype next = at + first.size();
    while (next < text.size() && text.at(next).isSpace())
        ++next;
    return next > at + first.size() && seconds.contains(wordAt(next));
}

std::optional<int> ordinalValue(const QString& text)
{
    QStringList pieces;
    QString piece;
    for (const QChar c : text.toLower()) {
        if (LayoutChars::isHorizontalSpace(c.unicode())) {
            if (!piece.isEmpty())
                pieces << piece;
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.isEmpty())
        pieces << piece;
    const QString normal = pieces.join(u' ');
    const auto it = ordinalValues().constFind(normal);
    if (it != ordinalValues().constEnd())
        return *it;
    return LayoutIntent::numberValue(normal);
}

struct Ordinal {
    Regex::Range range;
    Regex::Range words;
    int value = 0;
};

// An ordinal anchored at `at` of a masked sentence.
std::optional<Ordinal> ordinalAt(qsizetype at, const QString& text)
{
    if (!mayOpenOrdinal(text, at))
        return std::nullopt;
    const auto& patterns = ordinalPatterns();
    for (int i = 0; i < static_cast<int>(patterns.size()); ++i) {
        const auto m = patterns[i].matchAt(text, at);
        if (!m || m->groups.size() < 2 || !m->groups[0] || !m->groups[1])
            continue;
        const QString v = text.mid(m->groups[1]->start, m->groups[1]->length);
        const auto value = ordinalValue(v);
        if (!value)
            continue;
        const QString lower = v.toLower();
        if (i >= firstBarePattern && i <= lastBarePattern && !lower.endsWith(u"ment") && !lower.endsWith(u"ly")
            && !LayoutIntent::enumerates(m->range, text, i == frenchPattern))
            return std::nullopt;
        if (i == chinesePattern && !LayoutIntent::chineseEnumerates(m->range, *m->groups[0], text))
            return std::nullopt;
        return Ordinal{m->range, *m->groups[0], *value};
    }
    return std::nullopt;
}

const Regex& connector()
{
    static const Regex r(uR"((?:(?:and\s+then|and|then|et|puis)\b\s*[,，]?\s*|(?:然后|然後|还有|還有)\s*[，,]?\s*))"_s,
                         Regex::Option::CaseInsensitive);
    return r;
}

// A connector opens with "and", "then", "et", "puis" or one of the
// Chinese ones; other clauses skip the pattern.
bool mayOpenConnector(const QString& text, qsizetype at)
{
    if (at >= text.size())
        return false;
    const QChar c = text.at(at).toLower();
    return c == u'a' || c == u't' || c == u'e' || c == u'p' || c == u'然' || c == u'还' || c == u'還';
}

const Regex& leadingAnd()
{
    static const Regex r(uR"((?:and|et)\s+)"_s, Regex::Option::CaseInsensitive);
    return r;
}

qsizetype skipBlanks(const QString& text, qsizetype at)
{
    while (at < text.size() && !text.at(at).isSurrogate() && LayoutChars::isHorizontalSpace(text.at(at).unicode()))
        ++at;
    return at;
}

bool isSingleToken(const QString& words)
{
    return MeaningGuard::tokens(words).size() == 1;
}

QString clauseAfter(const QString& unmasked, const QString& masked, qsizetype from)
{
    const qsizetype end = LayoutIntent::nextSeparator(masked, from).value_or(masked.size());
    return LayoutChars::trimmedBlanks(QStringView(unmasked).mid(from, end - from)).toString();
}

OrdinalMatch matchOf(const Ordinal& o, const QString& unmasked, const QString& masked)
{
    OrdinalMatch m;
    m.value = o.value;
    m.range = o.range;
    m.wordRange = o.words;
    m.singleToken = isSingleToken(unmasked.mid(o.words.start, o.words.length));
    m.clause = clauseAfter(unmasked, masked, o.range.end());
    return m;
}

bool isFragmentSeparator(QChar c)
{
    return c.isSpace() || QStringView(u",;:，；、：").contains(c);
}

QString trimmedFragment(const QString& fragment)
{
    qsizetype b = 0;
    qsizetype e = fragment.size();
    while (b < e && isFragmentSeparator(fragment.at(b)))
        ++b;
    while (e > b && isFragmentSeparator(fragment.at(e - 1)))
        --e;
    return fragment.mid(b, e - b);
}

bool isRequestItem(const QString& item)
{
    return LayoutIntent::isRequestSentence(item);
}
}

namespace LayoutIntent {
const Regex& ordinalWord()
{
    static const Regex r(
        uR"(\b(?:first|second|third|fourth|fifth|sixth|seventh|eighth|ninth|tenth|firstly|secondly|thirdly|premi[eè]rement|deuxi[eè]mement|troisi[eè]mement|secondement|(?:number|item)\s+(?:one|two|three))\b|第[一二三四五六七八九十]|首先|其次)"_s,
        Regex::Option::CaseInsensitive);
    return r;
}

ClauseScan clauseScan(const QString& sentence, bool stripTics)
{
    const QString masked = prepared(sentence);
    const qsizetype start = stripTics ? ticEnd(masked) : leadingWhitespace(masked);
    ClauseScan out;
    if (start >= masked.size())
        return out;
    // Whether a letter or digit still follows a position, in one pass.
    qsizetype lastWordCharacter = -1;
    for (qsizetype i = masked.size() - 1; i >= 0; --i) {
        if (masked.at(i).isLetterOrNumber() || masked.at(i).isSurrogate()) {
            lastWordCharacter = i;
            break;
        }
    }
    qsizetype at = start;
    std::optional<qsizetype> pendingSeparator;
    std::optional<Regex::Range> pendingConnector;
    while (at < masked.size()) {
        if (at <= lastWordCharacter)
            ++out.clauses;
        if (auto o = ordinalAt(at, masked)) {
            OrdinalMatch m = matchOf(*o, sentence, masked);
            m.connectorRange = pendingConnector;
            m.separatorLocation = pendingSeparator;
            m.atSentenceStart = at == start;
            out.ordinals.push_back(std::move(m));
            qsizetype end = o->range.end();
            while (auto next = ordinalAt(end, masked)) {
                out.ordinals.push_back(matchOf(*next, sentence, masked));
                end = next->range.end();
            }
            at = end;
        }
        const auto separator = nextSeparator(masked, at);
        if (!separator)
            break;
        pendingSeparator = *separator;
        at = skipBlanks(masked, *separator + 1);
        if (at >= masked.size())
            break;
        if (const auto c = mayOpenConnector(masked, at) ? connector().matchAt(masked, at) : std::nullopt;
            c && c->range.length > 0) {
            pendingConnector = c->range;
            at = c->range.end();
        } else {
            pendingConnector.reset();
        }
    }
    return out;
}

std::optional<OrdinalMatch> leadingOrdinal(const QString& text)
{
    const QString masked = prepared(text);
    qsizetype at = leadingWhitespace(masked);
    std::optional<Regex::Range> connectorRange;
    if (const auto a = leadingAnd().matchAt(masked, at)) {
        connectorRange = a->range;
        at = a->range.end();
    }
    const auto o = ordinalAt(at, masked);
    if (!o)
        return std::nullopt;
    OrdinalMatch m = matchOf(*o, text, masked);
    m.connectorRange = connectorRange;
    m.atSentenceStart = true;
    return m;
}

bool isRemovableFragment(const QString& fragment)
{
    const QString trimmed = trimmedFragment(fragment);
    if (trimmed.isEmpty())
        return true;
    const QString masked = prepared(trimmed);
    qsizetype at = 0;
    if (const auto a = leadingAnd().matchAt(masked, 0)) {
        at = a->range.end();
    } else {
        const QString lower = trimmed.toLower();
        if (lower == u"and" || lower == u"et")
            return true;
    }
    const auto o = ordinalAt(at, masked);
    return o && o->range.end() == masked.size();
}

bool isRemovableFragment(const QString& fragment, const QString& followedBy)
{
    if (!isRemovableFragment(fragment))
        return false;
    const QString masked = prepared(fragment + followedBy);
    qsizetype at = 0;
    while (at < masked.size() && !masked.at(at).isSurrogate() && isFragmentSeparator(masked.at(at)))
        ++at;
    if (const auto a = leadingAnd().matchAt(masked, at))
        at = a->range.end();
    if (at < fragment.size())
        return ordinalAt(at, masked).has_value();
    return true;
}

std::optional<Result> ordinalList(const QStringList& body, const std::vector<OrdinalPair>& ordinals,
                                  const std::vector<int>& clauseCounts, std::optional<int> announced,
                                  const Result& base)
{
    if (ordinals.size() < 2 || ordinals.front().match.value != 1)
        return std::nullopt;
    QSet<int> distinct;
    for (std::size_t i = 0; i < ordinals.size(); ++i) {
        const int v = ordinals[i].match.value;
        distinct.insert(v);
        if (i > 0) {
            const int previous = ordinals[i - 1].match.value;
            if (v != previous && v != previous + 1)
                return std::nullopt;
        }
    }
    const int itemCount = ordinals.back().match.value;
    if (itemCount < 2)
        return std::nullopt;
    const bool restarted = static_cast<std::size_t>(distinct.size()) < ordinals.size();

    Result r = base;
    r.kind = Kind::ordinalList;
    r.itemCount = itemCount;
    r.announcedCount = announced;
    r.exclusion = restarted ? std::optional<Exclusion>(Exclusion::restart) : base.exclusion;
    const qsizetype firstSentence = ordinals.front().sentence;
    const qsizetype lastSentence = ordinals.back().sentence;
    r.hasIntroduction = firstSentence != 0;
    r.introIsRequest = firstSentence == 0 ? base.introIsRequest : isColonIntro(body.at(firstSentence - 1), itemCount);

    const QStringList trailing = body.mid(lastSentence + 1);
    if (!trailing.isEmpty()) {
        r.hasAfterthought = opensWithAfterthought(trailing.first());
        for (const QString& s : trailing) {
            r.trailingUnmarked = r.trailingUnmarked || !opensWithAfterthought(s);
            r.trailingRefersBack = r.trailingRefersBack || refersBackToOneItem(s);
        }
    }

    bool sentenceForm = true;
    for (std::size_t i = 0; i < ordinals.size(); ++i) {
        if (!ordinals[i].match.atSentenceStart || (i > 0 && ordinals[i].sentence == ordinals[i - 1].sentence))
            sentenceForm = false;
    }
    const bool clauseForm = !sentenceForm && firstSentence == lastSentence && ordinals.front().match.atSentenceStart
        && static_cast<std::size_t>(clauseCounts.at(firstSentence)) == ordinals.size();
    r.clauseForm = clauseForm;
    r.singleTokenOrdinals
        = std::all_of(ordinals.begin(), ordinals.end(), [](const OrdinalPair& p) { return p.match.singleToken; });

    bool requestItem = false;
    for (const OrdinalPair& p : ordinals) {
        const QString item = clauseForm ? p.match.clause : remainder(body.at(p.sentence), p.match);
        if (isRequestItem(item)) {
            requestItem = true;
            break;
        }
    }
    bool questionBefore = false;
    for (qsizetype i = 0; i < firstSentence; ++i)
        questionBefore = questionBefore || endsWithQuestionOrExclamation(body.at(i));
    r.strong = requestItem && (sentenceForm || clauseForm) && !restarted && !questionBefore;
    return r;
}
}
