// The shared word machinery of the guards: tokens, fillers, comparison
// text, lemmas, stutter collapsing, edit distance and the missing-content-
// word rule.
#include "textrules/MeaningGuard.h"

#include "core/text/Regex.h"
#include "textrules/CandidateMatches.h"
#include "textrules/NearVerbatim.h"
#include "textrules/SpokenNumbers.h"
#include "textrules/TextAnalysis.h"
#include "textrules/UnicodeScalars.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
const QSet<QString>& grammarWords()
{
    static const QSet<QString> words{u"a"_s,  u"an"_s,  u"the"_s,  u"i"_s,    u"we"_s,   u"you"_s,  u"it"_s,
                                     u"is"_s, u"are"_s, u"was"_s,  u"were"_s, u"be"_s,   u"been"_s, u"to"_s,
                                     u"of"_s, u"and"_s, u"that"_s, u"this"_s, u"there"_s};
    return words;
}

QStringList comparativeForms(const QString& w)
{
    static const QHash<QString, QStringList> irregular{
        {u"good"_s, {u"better"_s, u"best"_s}},
        {u"bad"_s, {u"worse"_s, u"worst"_s}},
        {u"far"_s, {u"further"_s, u"furthest"_s, u"farther"_s, u"farthest"_s}},
        {u"many"_s, {u"more"_s, u"most"_s}},
        {u"much"_s, {u"more"_s, u"most"_s}},
        {u"little"_s, {u"less"_s, u"least"_s}}};
    if (const auto it = irregular.constFind(w); it != irregular.constEnd())
        return *it;
    if (w.endsWith(u'e'))
        return {w + u'r', w + u"st"_s};
    if (w.endsWith(u'y') && w.size() > 2)
        return {w.chopped(1) + u"ier"_s, w.chopped(1) + u"iest"_s};
    QStringList out{w + u"er"_s, w + u"est"_s};
    const auto vowel = [](QChar c) { return QStringView(u"aeiou").contains(c); };
    if (w.size() >= 3 && !QStringView(u"aeiouwxy").contains(w.back()) && vowel(w[w.size() - 2])
        && !vowel(w[w.size() - 3]))
        out << w + w.back() + u"er"_s << w + w.back() + u"est"_s;
    return out;
}

// "like" in any ASCII case at a position, after any spaces and tabs (and
// commas when asked).
bool likeFollows(const QString& text, qsizetype at, bool commas)
{
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t' || (commas && text[at] == u',')))
        ++at;
    return QStringView(text).mid(at, 4).compare(u"like", Qt::CaseInsensitive) == 0;
}

// "like" in any case at a position, after any spaces and tabs (and commas
// when asked), in text of any script: the Kelvin sign folds to "k".
bool likeFollowsAnywhere(const QString& text, qsizetype at, bool commas)
{
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t' || (commas && text[at] == u',')))
        ++at;
    if (at + 4 > text.size())
        return false;
    const QChar k = text[at + 2];
    return QStringView(text).mid(at, 2).compare(u"li", Qt::CaseInsensitive) == 0
        && (k == u'k' || k == u'K' || k == QChar(0x212A)) && (text[at + 3] == u'e' || text[at + 3] == u'E');
}

// The same as `fillerStarts` for text outside ASCII. A word alternative
// (any case) matches a whole word, so at a word start the run of ASCII
// letters there is the word, unless a character outside ASCII opens or
// follows it; the "like" after a pause opens at a line start or a mark.
std::vector<qsizetype> fillerStartsAnywhere(size_t index, const TextAnalysis& analysis)
{
    const QString& text = analysis.text();
    std::vector<qsizetype> starts;
    if (index == 4) {
        // Both tests run at every character: a switch each, not a search.
        const auto isLineBreak = [](QChar c) {
            switch (c.unicode()) {
            case u'\n':
            case u'\r':
            case u'\v':
            case u'\f':
            case 0x0085:
            case 0x2028:
            case 0x2029:
                return true;
            default:
                return false;
            }
        };
        const auto isMark = [](QChar c) {
            switch (c.unicode()) {
            case u',':
            case u'.':
            case u';':
            case u':':
            case u'!':
            case u'?':
            case u'—':
            case u'–':
                return true;
            default:
                return false;
            }
        };
        for (qsizetype p = 0; p < text.size(); ++p) {
            const bool lineStart = p == 0 || isLineBreak(text[p - 1]);
            const bool mark = isMark(text[p]);
            if ((lineStart && likeFollowsAnywhere(text, p, false)) || (mark && likeFollowsAnywhere(text, p + 1, false)))
                starts.push_back(p);
        }
        return starts;
    }
    for (const qsizetype p : analysis.wordStarts()) {
        qsizetype end = p;
        while (end < text.size() && text[end].unicode() < 0x80 && text[end].isLetter())
            ++end;
        const CandidateMatches::WordRun run{p, end - p};
        const bool unsure = text[p].unicode() >= 0x80 || (end < text.size() && text[end].unicode() >= 0x80);
        bool may = false;
        switch (index) {
        case 0:
            may = unsure
                || CandidateMatches::isOneOf(text, run, {u"like", u"around", u"roughly", u"approximately", u"about"});
            break;
        case 1:
            may = unsure || CandidateMatches::isOneOf(text, run, {u"just"});
            break;
        case 2:
            // This rule minds case: only ASCII "just" opens it.
            may = CandidateMatches::isOneOf(text, run, {u"just"});
            break;
        case 3:
            may = unsure || CandidateMatches::isOneOf(text, run, {u"like"});
            break;
        default:
            may = unsure
                || (CandidateMatches::isOneOf(text, run,
                                              {u"so", u"and", u"but", u"or", u"um", u"uh", u"yeah", u"okay", u"ok",
                                               u"basically", u"actually", u"then"})
                    && likeFollowsAnywhere(text, run.end(), true));
            break;
        }
        if (may)
            starts.push_back(p);
    }
    return starts;
}

// Where the contextual filler rule `index` may begin in ASCII text: at its
// word, or for the "like" after a pause at a line start or a mark. Absent
// for other text.
std::optional<std::vector<qsizetype>> fillerStarts(size_t index, const TextAnalysis& analysis)
{
    const QString& text = analysis.text();
    const auto& runs = analysis.asciiWordRuns();
    if (!runs)
        return std::nullopt;
    std::vector<qsizetype> starts;
    if (index == 4) {
        for (qsizetype p = 0; p < text.size(); ++p) {
            const bool lineStart = p == 0 || QStringView(u"\n\r\v\f").contains(text[p - 1]);
            const bool mark = QStringView(u",.;:!?").contains(text[p]);
            if ((lineStart && likeFollows(text, p, false)) || (mark && likeFollows(text, p + 1, false)))
                starts.push_back(p);
        }
        return starts;
    }
    for (const auto& run : *runs) {
        bool may = false;
        switch (index) {
        case 0:
            may = CandidateMatches::isOneOf(text, run, {u"like", u"around", u"roughly", u"approximately", u"about"});
            break;
        case 1:
        case 2:
            may = CandidateMatches::isOneOf(text, run, {u"just"});
            break;
        case 3:
            may = CandidateMatches::isOneOf(text, run, {u"like"});
            break;
        default:
            may = CandidateMatches::isOneOf(text, run,
                                            {u"so", u"and", u"but", u"or", u"um", u"uh", u"yeah", u"okay", u"ok",
                                             u"basically", u"actually", u"then"})
                && likeFollows(text, run.end(), true);
            break;
        }
        if (may)
            starts.push_back(run.start);
    }
    return starts;
}

bool anyIn(const QStringList& words, const QSet<QString>& set)
{
    return std::any_of(words.begin(), words.end(), [&](const QString& w) { return set.contains(w); });
}
}

namespace MeaningGuard {

const QSet<QString>& fillerTokens()
{
    static const QSet<QString> words{u"um"_s,        u"uh"_s,   u"uhm"_s, u"umm"_s, u"er"_s,        u"erm"_s,
                                     u"ah"_s,        u"mm"_s,   u"hmm"_s, u"huh"_s, u"basically"_s, u"actually"_s,
                                     u"literally"_s, u"okay"_s, u"ok"_s,  u"so"_s,  u"yeah"_s,      u"嗯"_s,
                                     u"呃"_s,        u"啊"_s,   u"哦"_s};
    return words;
}

const QHash<QString, QString>& contractionHalves()
{
    static const QHash<QString, QString> table{
        {u"doesn"_s, u"does"_s}, {u"isn"_s, u"is"_s},       {u"wasn"_s, u"was"_s},       {u"aren"_s, u"are"_s},
        {u"weren"_s, u"were"_s}, {u"didn"_s, u"did"_s},     {u"hasn"_s, u"has"_s},       {u"haven"_s, u"have"_s},
        {u"hadn"_s, u"had"_s},   {u"couldn"_s, u"could"_s}, {u"shouldn"_s, u"should"_s}, {u"wouldn"_s, u"would"_s},
        {u"don"_s, u"do"_s},     {u"mustn"_s, u"must"_s},   {u"needn"_s, u"need"_s},     {u"mightn"_s, u"might"_s},
        {u"won"_s, u"will"_s},   {u"shan"_s, u"shall"_s},   {u"ain"_s, u"is"_s}};
    return table;
}

const QHash<QString, QString>& irregularVerbs()
{
    static const QHash<QString, QString> table = [] {
        const char16_t* pairs[][2] = {{u"sent", u"send"},     {u"took", u"take"},       {u"went", u"go"},
                                      {u"made", u"make"},     {u"got", u"get"},         {u"gave", u"give"},
                                      {u"wrote", u"write"},   {u"said", u"say"},        {u"told", u"tell"},
                                      {u"thought", u"think"}, {u"brought", u"bring"},   {u"bought", u"buy"},
                                      {u"found", u"find"},    {u"left", u"leave"},      {u"kept", u"keep"},
                                      {u"felt", u"feel"},     {u"knew", u"know"},       {u"saw", u"see"},
                                      {u"came", u"come"},     {u"began", u"begin"},     {u"broke", u"break"},
                                      {u"built", u"build"},   {u"chose", u"choose"},    {u"did", u"do"},
                                      {u"drove", u"drive"},   {u"fell", u"fall"},       {u"forgot", u"forget"},
                                      {u"heard", u"hear"},    {u"held", u"hold"},       {u"lost", u"lose"},
                                      {u"meant", u"mean"},    {u"met", u"meet"},        {u"paid", u"pay"},
                                      {u"ran", u"run"},       {u"sold", u"sell"},       {u"spent", u"spend"},
                                      {u"stood", u"stand"},   {u"taught", u"teach"},    {u"understood", u"understand"},
                                      {u"wore", u"wear"},     {u"spoke", u"speak"},     {u"woke", u"wake"},
                                      {u"ate", u"eat"},       {u"flew", u"fly"},        {u"grew", u"grow"},
                                      {u"threw", u"throw"},   {u"hid", u"hide"},        {u"rode", u"ride"},
                                      {u"rose", u"rise"},     {u"sang", u"sing"},       {u"sat", u"sit"},
                                      {u"slept", u"sleep"},   {u"led", u"lead"},        {u"fed", u"feed"},
                                      {u"fought", u"fight"},  {u"caught", u"catch"},    {u"hung", u"hang"},
                                      {u"lent", u"lend"},     {u"sought", u"seek"},     {u"bent", u"bend"},
                                      {u"blew", u"blow"},     {u"drew", u"draw"},       {u"drank", u"drink"},
                                      {u"froze", u"freeze"},  {u"stole", u"steal"},     {u"stuck", u"stick"},
                                      {u"struck", u"strike"}, {u"shook", u"shake"},     {u"swam", u"swim"},
                                      {u"tore", u"tear"},     {u"won", u"win"},         {u"shot", u"shoot"},
                                      {u"dug", u"dig"},       {u"forgave", u"forgive"}, {u"withdrew", u"withdraw"},
                                      {u"undid", u"undo"},    {u"rewrote", u"rewrite"}, {u"rebuilt", u"rebuild"},
                                      {u"reran", u"rerun"}};
        QHash<QString, QString> out;
        for (const auto& pair : pairs)
            out.insert(QString::fromUtf16(pair[0]), QString::fromUtf16(pair[1]));
        return out;
    }();
    return table;
}

const QHash<QString, QString>& smallNumbers()
{
    static const QHash<QString, QString> table{{u"zero"_s, u"0"_s},  {u"one"_s, u"1"_s},   {u"two"_s, u"2"_s},
                                               {u"three"_s, u"3"_s}, {u"four"_s, u"4"_s},  {u"five"_s, u"5"_s},
                                               {u"six"_s, u"6"_s},   {u"seven"_s, u"7"_s}, {u"eight"_s, u"8"_s},
                                               {u"nine"_s, u"9"_s},  {u"ten"_s, u"10"_s}};
    return table;
}

QStringList tokens(const QString& text)
{
    const QString lower = UnicodeScalars::halfWidth(text.toLower());
    QStringList out;
    // A word is a slice of the lowered text, [wordStart, offset).
    qsizetype wordStart = -1;
    qsizetype offset = 0;
    const auto flush = [&] {
        if (wordStart >= 0)
            out << lower.mid(wordStart, offset - wordStart);
        wordStart = -1;
    };
    while (offset < lower.size()) {
        // An unpaired surrogate reads as U+FFFD, a character of its own.
        char32_t c = lower[offset].unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && offset + 1 < lower.size() && lower[offset + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(lower[offset], lower[offset + 1]);
            width = 2;
        } else if (QChar::isSurrogate(c)) {
            c = QChar::ReplacementCharacter;
        }
        if (UnicodeScalars::isIdeographic(c)) {
            flush();
            out << lower.mid(offset, width);
        } else if (UnicodeScalars::isAlphabetic(c) || UnicodeScalars::hasNumericType(c)) {
            if (wordStart < 0)
                wordStart = offset;
        } else {
            flush();
        }
        offset += width;
    }
    flush();
    return out;
}

QStringList skeleton(const QString& text)
{
    QStringList out = tokens(text);
    out.removeIf([](const QString& t) { return fillerTokens().contains(t); });
    return out;
}

QStringList comparisonTokens(const QString& text)
{
    QStringList out;
    for (const QString& token : skeleton(text)) {
        if (token == u"dollar" || token == u"dollars")
            continue;
        out << smallNumbers().value(token, token);
    }
    return out;
}

QString comparisonText(const QString& text)
{
    static const std::array<std::pair<Regex, QString>, 6> contextualFillers = [] {
        const QString quantity
            = uR"((?=(?:[0-9]|(?:a\s+)?(?:couple|few|half|zero|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|thirteen|fourteen|fifteen|sixteen|seventeen|eighteen|nineteen|twenty|thirty|forty|fifty|sixty|seventy|eighty|ninety|hundred|thousand|million|billion)\b)))"_s;
        return std::array<std::pair<Regex, QString>, 6>{{
            {Regex(uR"((?i)\b(?:like|around|roughly|approximately|about)\s+)"_s + quantity), u"about "_s},
            {Regex(uR"((?i)\bjust\s+)"_s + quantity), u"only "_s},
            {Regex(
                 uR"(\b(?:[Jj]ust|JUST)\b(?![ \t]*(?:\p{Lu}|(?i:the|a|an|our|my|your|his|her|their|its|this|that|these|those|me|us|him|them|you|one|some|any|each|every|all|both|for|to|in|on|at|by|from|with|about|because|after|before|when|if|as|like|now|then|yet)\b))[ \t]*)"_s),
             QString()},
            {Regex(uR"((?i)\blike[ \t]*,)"_s), QString()},
            {Regex(uR"((?im)(^|[,.;:!?—–])([ \t]*)like\b[ \t]*)"_s), u"$1$2"_s},
            {Regex(uR"((?i)\b(so|and|but|or|um|uh|yeah|okay|ok|basically|actually|then)([ \t,]+)like\b[ \t]*)"_s),
             u"$1$2"_s},
        }};
    }();
    static const Regex apostropheS(uR"((?<=\p{L})['’]s\b)"_s);
    QString out = SpokenNumbers::comparisonForm(text);
    // Each filler rule needs its word; a text without it skips the scan.
    const auto has = [&](QStringView word) { return CandidateMatches::containsIgnoringCase(out, word); };
    // Each word is looked for once: a search that ignores case is slow.
    const bool like = has(u"like");
    const bool just = has(u"just");
    const bool approximation = like || has(u"around") || has(u"roughly") || has(u"approximately") || has(u"about");
    const std::array<bool, 6> needed{approximation, just, just, like, like, like};
    // The rules share the text's word runs and starts until one of them
    // changes the text.
    std::optional<TextAnalysis> analysis;
    for (size_t i = 0; i < contextualFillers.size(); ++i) {
        if (!needed[i])
            continue;
        if (!analysis)
            analysis.emplace(out);
        const auto& [rule, replacement] = contextualFillers[i];
        const auto starts = fillerStarts(i, *analysis);
        const auto matches = CandidateMatches::at(rule, out, starts ? *starts : fillerStartsAnywhere(i, *analysis));
        if (matches.empty())
            continue;
        out = CandidateMatches::replaced(out, matches, replacement);
        analysis.reset();
    }
    if (!out.contains(u'\'') && !out.contains(u'’'))
        return out;
    std::vector<qsizetype> apostrophes;
    CandidateMatches::addPositionsOf(out, u"'’", apostrophes);
    return CandidateMatches::replaced(out, CandidateMatches::at(apostropheS, out, apostrophes), {});
}

QSet<QString> lemmas(const QString& word)
{
    QSet<QString> out;
    addLemmas(word, out);
    return out;
}

void addLemmas(const QString& word, QSet<QString>& into)
{
    for (const QString& stem : NearVerbatim::stemWords(word))
        into.insert(stem);
    if (const auto it = irregularVerbs().constFind(word); it != irregularVerbs().constEnd())
        into.insert(*it);
}

QStringList collapseStutters(QStringList list)
{
    static const QSet<QString> articles{u"a"_s, u"an"_s, u"the"_s};
    static const QSet<QString> starters{u"a"_s,   u"an"_s,     u"the"_s, u"i"_s,     u"we"_s,
                                        u"you"_s, u"it"_s,     u"is"_s,  u"are"_s,   u"to"_s,
                                        u"on"_s,  u"please"_s, u"can"_s, u"could"_s, u"would"_s};
    qsizetype p = 0;
    while (p < list.size()) {
        const qsizetype r = list.size() - p;
        if (r < 2 || !starters.contains(list[p])) {
            ++p;
            continue;
        }
        const qsizetype longest = r >= 24 ? 12 : r / 2;
        bool removed = false;
        for (qsizetype h = longest; h >= 1 && !removed; --h) {
            for (qsizetype g = 0; g <= 2 && !removed; ++g) {
                if (p + 2 * h + g > list.size())
                    continue;
                bool gapOk = true;
                for (qsizetype k = p + h; k < p + h + g; ++k)
                    gapOk = gapOk && articles.contains(list[k]);
                if (!gapOk)
                    continue;
                bool equal = true;
                for (qsizetype k = 0; k < h && equal; ++k)
                    equal = list[p + k] == list[p + h + g + k];
                if (equal) {
                    list.remove(p, h + g);
                    removed = true;
                }
            }
        }
        if (!removed)
            ++p;
    }
    return list;
}

int editDistance(const QStringList& a, const QStringList& b)
{
    if (a.isEmpty())
        return static_cast<int>(b.size());
    if (b.isEmpty())
        return static_cast<int>(a.size());
    // Bit-parallel Levenshtein (Myers, in Hyyrö's block form) over token
    // ids: a 1,000-word section costs a few thousand word operations rather
    // than a million string comparisons.
    QHash<QString, int> ids;
    std::vector<int> textIds;
    textIds.reserve(static_cast<size_t>(b.size()));
    for (const QString& token : a) {
        if (!ids.contains(token))
            ids.insert(token, ids.size());
    }
    const int patternSymbols = static_cast<int>(ids.size());
    for (const QString& token : b) {
        const auto it = ids.constFind(token);
        textIds.push_back(it == ids.constEnd() ? -1 : *it);
    }
    const size_t m = static_cast<size_t>(a.size());
    const size_t blocks = (m + 63) / 64;
    // Peq[symbol][block]: the rows where the pattern holds that symbol.
    std::vector<quint64> peq(static_cast<size_t>(patternSymbols) * blocks, 0);
    for (size_t i = 0; i < m; ++i)
        peq[static_cast<size_t>(ids.value(a[static_cast<qsizetype>(i)])) * blocks + i / 64] |= quint64(1) << (i % 64);
    std::vector<quint64> pv(blocks, ~quint64(0));
    std::vector<quint64> mv(blocks, 0);
    const unsigned lastBit = static_cast<unsigned>((m - 1) % 64);
    int score = static_cast<int>(m);
    for (const int symbol : textIds) {
        int hin = 1; // the top row grows by one per text token
        for (size_t block = 0; block < blocks; ++block) {
            quint64 eq = symbol < 0 ? 0 : peq[static_cast<size_t>(symbol) * blocks + block];
            const quint64 Pv = pv[block];
            const quint64 Mv = mv[block];
            const quint64 hinNegative = hin < 0 ? 1 : 0;
            const quint64 xv = eq | Mv;
            eq |= hinNegative;
            const quint64 xh = (((eq & Pv) + Pv) ^ Pv) | eq;
            quint64 ph = Mv | ~(xh | Pv);
            quint64 mh = Pv & xh;
            const unsigned outBit = block + 1 == blocks ? lastBit : 63;
            const int hout = static_cast<int>((ph >> outBit) & 1) - static_cast<int>((mh >> outBit) & 1);
            ph = (ph << 1) | (hin > 0 ? 1 : 0);
            mh = (mh << 1) | hinNegative;
            pv[block] = mh | ~(xv | ph);
            mv[block] = ph & xv;
            hin = hout;
        }
        score += hin;
    }
    return score;
}

bool hasWord(const QString& text, QStringView word)
{
    for (qsizetype at = CandidateMatches::indexOfIgnoringCase(text, word); at >= 0;
         at = CandidateMatches::indexOfIgnoringCase(text, word, at + 1)) {
        const qsizetype end = at + word.size();
        if ((at == 0 || !text[at - 1].isLetter()) && (end == text.size() || !text[end].isLetter()))
            return true;
    }
    return false;
}

bool missesContentWord(const QStringList& tokens, const QSet<QString>& output, const QSet<QString>& outputLemmas)
{
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString& t = tokens[i];
        if (t.size() < 2 || grammarWords().contains(t) || output.contains(t))
            continue;
        if (i + 1 < tokens.size() && tokens[i + 1] == u"t" && contractionHalves().contains(t)
            && output.contains(contractionHalves().value(t)))
            continue;
        if ((t == u"more" || t == u"most") && i + 1 < tokens.size() && anyIn(comparativeForms(tokens[i + 1]), output))
            continue;
        if (i > 0 && (tokens[i - 1] == u"more" || tokens[i - 1] == u"most") && anyIn(comparativeForms(t), output))
            continue;
        if (lemmas(t).intersects(outputLemmas))
            continue;
        return true;
    }
    return false;
}
}
