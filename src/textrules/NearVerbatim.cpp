#include "textrules/NearVerbatim.h"

#include "core/text/Ideographs.h"
#include "textrules/CharacterBoundaries.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/HesitationWords.h"
#include "textrules/MeaningGuard.h"
#include "textrules/UnicodeScalars.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
const QSet<QString>& negations()
{
    static const QSet<QString> words{u"no"_s,      u"not"_s,  u"never"_s,   u"neither"_s, u"nor"_s,
                                     u"without"_s, u"none"_s, u"nothing"_s, u"nobody"_s,  u"nowhere"_s};
    return words;
}

const QSet<QString>& numberWords()
{
    static const QSet<QString> words{
        u"zero"_s,     u"one"_s,      u"two"_s,     u"three"_s,     u"four"_s,     u"five"_s,     u"six"_s,
        u"seven"_s,    u"eight"_s,    u"nine"_s,    u"ten"_s,       u"eleven"_s,   u"twelve"_s,   u"thirteen"_s,
        u"fourteen"_s, u"fifteen"_s,  u"sixteen"_s, u"seventeen"_s, u"eighteen"_s, u"nineteen"_s, u"twenty"_s,
        u"thirty"_s,   u"forty"_s,    u"fifty"_s,   u"sixty"_s,     u"seventy"_s,  u"eighty"_s,   u"ninety"_s,
        u"hundred"_s,  u"thousand"_s, u"million"_s, u"billion"_s,   u"half"_s,     u"once"_s,     u"twice"_s};
    return words;
}

bool isCommaMark(const QString& c)
{
    return c == u"," || c == u"，";
}
bool isSpaceOrTab(const QString& c)
{
    return c == u" " || c == u"\t";
}

bool hasNumberCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isNumber(); });
}

bool onlyNumberCharacters(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isNumber(); });
}

bool isPlainWord(const NearVerbatim::Token& token)
{
    return !token.text.isEmpty()
        && std::all_of(token.text.begin(), token.text.end(), [](QChar c) { return c.isLetter() || c == u'\''; });
}

// A plain word that is neither a negation nor a number word: only these
// inflect or join into compounds.
bool isFormWord(const NearVerbatim::Token& token)
{
    return !token.isHan && isPlainWord(token) && !negations().contains(token.text)
        && !numberWords().contains(token.text);
}

std::vector<NearVerbatim::Token> normalized(std::vector<NearVerbatim::Token> input)
{
    static const QHash<QString, std::pair<QString, QString>> contractions{
        {u"can't"_s, {u"can"_s, u"not"_s}},    {u"cannot"_s, {u"can"_s, u"not"_s}}, {u"won't"_s, {u"will"_s, u"not"_s}},
        {u"shan't"_s, {u"shall"_s, u"not"_s}}, {u"ain't"_s, {u"is"_s, u"not"_s}},   {u"let's"_s, {u"let"_s, u"us"_s}},
        {u"i'm"_s, {u"i"_s, u"am"_s}}};
    static const QSet<QString> isHosts{u"it"_s,       u"that"_s,       u"there"_s,   u"here"_s,    u"what"_s,
                                       u"who"_s,      u"where"_s,      u"how"_s,     u"he"_s,      u"she"_s,
                                       u"this"_s,     u"everything"_s, u"nothing"_s, u"someone"_s, u"somebody"_s,
                                       u"everyone"_s, u"everybody"_s};
    static const std::array<std::pair<QStringView, QStringView>, 5> endings{
        {{u"'re", u"are"}, {u"'ve", u"have"}, {u"'ll", u"will"}, {u"'d", u"would"}, {u"'m", u"am"}}};
    std::vector<NearVerbatim::Token> first;
    // Contractions split in two: room for one in eight words doing so.
    first.reserve(input.size() + input.size() / 8 + 4);
    for (auto& token : input) {
        token.text = token.text.toLower();
        if (!token.isHan)
            token.text = UnicodeScalars::halfWidth(token.text);
        const auto split = [&](const QString& a, const QString& b) {
            first.push_back({a, token.range, token.isHan, false});
            first.push_back({b, token.range, token.isHan, false});
        };
        if (const auto it = contractions.constFind(token.text); it != contractions.constEnd()) {
            split(it->first, it->second);
            continue;
        }
        if (token.text.contains(u'\'')) {
            if (token.text.endsWith(u"n't")) {
                split(token.text.chopped(3), u"not"_s);
                continue;
            }
            bool done = false;
            for (const auto& [ending, word] : endings) {
                if (token.text.endsWith(ending)) {
                    split(token.text.chopped(ending.size()), word.toString());
                    done = true;
                    break;
                }
            }
            if (done)
                continue;
            if (token.text.endsWith(u"'s") && isHosts.contains(token.text.chopped(2))) {
                split(token.text.chopped(2), u"is"_s);
                continue;
            }
        }
        first.push_back({std::move(token.text), token.range, token.isHan, false});
    }
    // "10am": digits, then "am" or "pm".
    const auto isClockWord = [](const QString& t) {
        if (t.size() < 3 || !(t.endsWith(u"am") || t.endsWith(u"pm")))
            return false;
        return std::all_of(t.begin(), t.end() - 2, [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // Most texts have no clock time to split or join: the first pass stands.
    bool clockTimes = false;
    for (size_t i = 0; i < first.size() && !clockTimes; ++i) {
        const auto& token = first[i];
        clockTimes = (!token.isHan && isClockWord(token.text))
            || ((token.text == u"a" || token.text == u"p") && i + 1 < first.size() && first[i + 1].text == u"m");
    }
    if (!clockTimes)
        return first;
    std::vector<NearVerbatim::Token> out;
    out.reserve(first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        const auto& token = first[i];
        if (!token.isHan && isClockWord(token.text)) {
            out.push_back({token.text.chopped(2), token.range, false, false});
            out.push_back({token.text.right(2), token.range, false, false});
            continue;
        }
        if ((token.text == u"a" || token.text == u"p") && i + 1 < first.size() && first[i + 1].text == u"m"
            && !out.empty() && onlyNumberCharacters(out.back().text)) {
            out.push_back({token.text + u'm', token.range, token.isHan, false});
            ++i;
            continue;
        }
        out.push_back(token);
    }
    return out;
}

// The word and the stems its endings allow (a word may come twice).
QStringList stemList(const QString& word)
{
    QStringList out{word};
    const auto add = [&](const QString& stem) {
        if (stem.size() > 2)
            out.append(stem);
    };
    if (word.endsWith(u"ies") || word.endsWith(u"ied"))
        add(word.chopped(3) + u'y');
    if (word.endsWith(u"es"))
        add(word.chopped(2));
    if (word.endsWith(u's') && !word.endsWith(u"ss"))
        add(word.chopped(1));
    for (const QStringView suffix : {QStringView(u"ed"), QStringView(u"ing")}) {
        if (!word.endsWith(suffix))
            continue;
        const QString base = word.chopped(suffix.size());
        add(base);
        if (base.size() > 2)
            add(base + u'e');
        if (base.size() > 1 && base.back() == base[base.size() - 2] && !QStringView(u"aeiou").contains(base.back()))
            add(base.chopped(1));
    }
    return out;
}

bool shareAny(const QStringList& a, const QStringList& b)
{
    return std::any_of(a.begin(), a.end(), [&](const QString& w) { return b.contains(w); });
}

// Whether `whole` is `first` followed by `second`.
bool isJoined(const QString& whole, const QString& first, const QString& second)
{
    return whole.size() == first.size() + second.size() && whole.startsWith(first) && whole.endsWith(second);
}

// The visible neighbours of a position: spaces and tabs are stepped over,
// line breaks are not.
QString previousVisible(const CharacterBoundaries& boundaries, qsizetype position)
{
    qsizetype p = position - 1;
    while (p >= 0) {
        const qsizetype start = boundaries.startOfCharacterAt(p);
        const QString c = boundaries.characterAt(start);
        if (!isSpaceOrTab(c))
            return c;
        p = start - 1;
    }
    return {};
}

QString nextVisible(const CharacterBoundaries& boundaries, qsizetype position, qsizetype length)
{
    qsizetype p = position;
    while (p < length) {
        const QString c = boundaries.characterAt(p);
        if (c.isEmpty())
            return {};
        if (!isSpaceOrTab(c))
            return c;
        p = boundaries.startOfCharacterAt(p) + c.size();
    }
    return {};
}

bool isHanCharacter(const QString& c)
{
    return !c.isEmpty() && Ideographs::isHan(c);
}

void markStutters(std::vector<NearVerbatim::Token>& tokens, const QString& text, const CharacterBoundaries& boundaries)
{
    std::vector<size_t> n;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].free)
            n.push_back(i);
    }
    const qsizetype count = static_cast<qsizetype>(n.size());
    qsizetype p = 0;
    while (p < count) {
        const qsizetype remaining = count - p;
        if (remaining < 2) {
            ++p;
            continue;
        }
        const qsizetype firstSize = remaining > 7 ? 4 : remaining / 2;
        bool stutter = false;
        qsizetype size = firstSize;
        for (; size >= 1; --size) {
            bool repeat = true;
            for (qsizetype k = 0; k < size && repeat; ++k)
                repeat = tokens[n[p + k]].text == tokens[n[p + size + k]].text;
            if (!repeat)
                continue;
            bool protectedWord = false;
            bool allHan = true;
            QString unit;
            for (qsizetype k = 0; k < size; ++k) {
                const auto& t = tokens[n[p + k]];
                protectedWord = protectedWord || negations().contains(t.text) || hasNumberCharacter(t.text)
                    || numberWords().contains(t.text);
                allHan = allHan && t.isHan;
                unit += t.text;
            }
            if (protectedWord)
                continue;
            if (allHan) {
                const auto& units = LocalCleanup::stutterProneChineseUnits();
                const auto& firstToken = tokens[n[p]];
                const auto& lastOfFirst = tokens[n[p + size - 1]];
                const auto& firstOfSecond = tokens[n[p + size]];
                const auto& lastOfSecond = tokens[n[p + 2 * size - 1]];
                if (units.contains(unit) && unit.size() > 1) {
                    stutter = true;
                } else if (units.contains(unit) && unit.size() == 1
                           && !isHanCharacter(previousVisible(boundaries, firstToken.range.start))) {
                    stutter = true;
                } else {
                    const qsizetype gapStart = lastOfFirst.range.end();
                    const QStringView gap
                        = QStringView(text).mid(gapStart, std::max<qsizetype>(0, firstOfSecond.range.start - gapStart));
                    const bool pause = std::any_of(gap.begin(), gap.end(),
                                                   [](QChar c) { return c == u',' || c == u'，' || c.isSpace(); });
                    stutter = pause && !isHanCharacter(boundaries.characterAt(lastOfSecond.range.end()));
                }
            } else {
                stutter = size >= 2 || !LocalCleanup::keptEnglishDoubles().contains(tokens[n[p]].text);
            }
            if (stutter)
                break;
        }
        if (stutter) {
            for (qsizetype k = 0; k < size; ++k)
                tokens[n[p + k]].free = true;
            p += size;
        } else {
            ++p;
        }
    }
}

struct Cell {
    int cost = std::numeric_limits<int>::max();
    int functionEdits = 0;
    int formEdits = 0;
    int fromI = -1;
    int fromJ = -1;
    int removed = -1;
    int added = -1;
    bool reached() const { return cost != std::numeric_limits<int>::max(); }
};

// Only a narrow band of each row is ever reached (every step off the
// diagonal costs an edit or a free token), so each row keeps the cells from
// its lowest reached column on, growing as moves reach further.
class Grid {
public:
    explicit Grid(size_t rows)
        : m_rows(rows)
    {
    }

    Cell* find(int i, int j)
    {
        auto& row = m_rows[static_cast<size_t>(i)];
        if (row.cells.empty() || j < row.base || j >= row.base + static_cast<int>(row.cells.size()))
            return nullptr;
        return &row.cells[static_cast<size_t>(j - row.base)];
    }

    Cell& at(int i, int j)
    {
        auto& row = m_rows[static_cast<size_t>(i)];
        if (row.cells.empty()) {
            row.base = j;
            row.cells.resize(1);
        } else if (j < row.base) {
            row.cells.insert(row.cells.begin(), static_cast<size_t>(row.base - j), Cell{});
            row.base = j;
        } else if (j >= row.base + static_cast<int>(row.cells.size())) {
            row.cells.resize(static_cast<size_t>(j - row.base + 1));
        }
        return row.cells[static_cast<size_t>(j - row.base)];
    }

    // The reached columns of a row, lowest first; the range may grow while
    // the row is visited.
    int firstColumn(int i) const { return m_rows[static_cast<size_t>(i)].base; }
    int endColumn(int i) const
    {
        const auto& row = m_rows[static_cast<size_t>(i)];
        return row.base + static_cast<int>(row.cells.size());
    }

private:
    struct Row {
        int base = 0;
        std::vector<Cell> cells;
    };
    std::vector<Row> m_rows;
};
}

namespace NearVerbatim {

const QSet<QString>& functionWords()
{
    static const QSet<QString> words{u"a"_s,   u"an"_s,  u"the"_s,  u"to"_s,  u"for"_s, u"of"_s,   u"in"_s,
                                     u"on"_s,  u"at"_s,  u"with"_s, u"and"_s, u"but"_s, u"so"_s,   u"is"_s,
                                     u"are"_s, u"was"_s, u"were"_s, u"be"_s,  u"it"_s,  u"that"_s, u"this"_s};
    return words;
}

const QSet<QString>& droppableWords()
{
    static const QSet<QString> words{u"a"_s,  u"an"_s, u"the"_s, u"that"_s, u"to"_s,
                                     u"it"_s, u"is"_s, u"are"_s, u"be"_s,   u"and"_s};
    return words;
}

std::vector<Token> tokens(const QString& text)
{
    std::vector<Token> out;
    // Dictation averages more than four characters a word.
    out.reserve(static_cast<size_t>(text.size() / 4 + 8));
    // A word is a slice of the text, [wordStart, offset), its apostrophes
    // written straight.
    qsizetype wordStart = -1;
    qsizetype offset = 0;
    const auto flush = [&] {
        if (wordStart >= 0) {
            QString word = text.mid(wordStart, offset - wordStart);
            word.replace(u'’', u'\'');
            out.push_back({std::move(word), {wordStart, offset - wordStart}, false, false});
        }
        wordStart = -1;
    };
    // The scalar at a position and its width; an unpaired surrogate reads as
    // U+FFFD.
    const auto scalarAt = [&](qsizetype at, qsizetype& width) -> char32_t {
        const char16_t u = text[at].unicode();
        width = 1;
        if (QChar::isHighSurrogate(u) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            width = 2;
            return QChar::surrogateToUcs4(text[at], text[at + 1]);
        }
        return QChar::isSurrogate(u) ? char32_t(QChar::ReplacementCharacter) : char32_t(u);
    };
    while (offset < text.size()) {
        qsizetype width = 1;
        const char32_t c = scalarAt(offset, width);
        if (UnicodeScalars::isIdeographic(c)) {
            flush();
            out.push_back({text.mid(offset, width), {offset, width}, true, false});
        } else if (UnicodeScalars::isAlphabetic(c) || UnicodeScalars::hasNumericType(c)) {
            if (wordStart < 0)
                wordStart = offset;
        } else if (c == u'\'' || c == u'’') {
            // Inside a word when a letter that is no ideograph follows.
            qsizetype nextWidth = 1;
            const bool inside = wordStart >= 0 && offset + 1 < text.size()
                && UnicodeScalars::isAlphabetic(scalarAt(offset + 1, nextWidth))
                && !UnicodeScalars::isIdeographic(scalarAt(offset + 1, nextWidth));
            if (!inside)
                flush();
        } else {
            flush();
        }
        offset += width;
    }
    flush();
    return normalized(std::move(out));
}

void markFree(std::vector<Token>& tokens, const QString& text)
{
    static const Regex cjkLeadingFillers(
        uR"((?:^|(?<=[，。！？；：,.!?;:]))\s*(?:那个|这个)+(?:[，,]\s*|\s+|(?=我|你|他|她|咱|大家)))"_s);
    const bool cjk = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
    const auto leading = cjk ? cjkLeadingFillers.allMatches(text) : std::vector<Regex::Match>{};
    const CharacterBoundaries boundaries(text);
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        const qsizetype location = t.range.start;
        if (t.isHan) {
            if (t.text == u"嗯" || t.text == u"呃") {
                t.free = true;
            } else if (t.text == u"额" && !isHanCharacter(boundaries.characterAt(location - 1))
                       && !isHanCharacter(boundaries.characterAt(t.range.end()))) {
                t.free = true;
            } else {
                t.free = std::any_of(leading.begin(), leading.end(), [&](const Regex::Match& m) {
                    return location >= m.range.start && location - m.range.start < m.range.length;
                });
            }
            continue;
        }
        const QString spoken = t.range.end() <= text.size() ? text.mid(t.range.start, t.range.length) : t.text;
        const bool afterNumber = i > 0 && !tokens[i - 1].isHan && onlyNumberCharacters(tokens[i - 1].text);
        if (LocalCleanup::isFillerSound(UnicodeScalars::halfWidth(spoken), afterNumber)) {
            t.free = true;
        } else if (t.text == u"like") {
            t.free = (i > 0 && tokens[i - 1].free && !tokens[i - 1].isHan)
                || isCommaMark(previousVisible(boundaries, location))
                || isCommaMark(nextVisible(boundaries, t.range.end(), text.size()));
        } else if (t.text == u"know" && i > 0 && tokens[i - 1].text == u"you"
                   && isCommaMark(nextVisible(boundaries, t.range.end(), text.size()))) {
            t.free = true;
            tokens[i - 1].free = true;
        }
    }
    markStutters(tokens, text, boundaries);
}

std::optional<Alignment> align(const std::vector<Token>& source, const std::vector<Token>& output)
{
    const int m = static_cast<int>(source.size());
    const int n = static_cast<int>(output.size());
    const int notFree
        = static_cast<int>(std::count_if(source.begin(), source.end(), [](const Token& t) { return !t.free; }));
    if (std::abs(notFree - n) >= 10)
        return std::nullopt;
    static const std::array<QSet<QString>, 3> substitutionClasses{
        QSet<QString>{u"a"_s, u"an"_s, u"the"_s}, QSet<QString>{u"is"_s, u"are"_s}, QSet<QString>{u"was"_s, u"were"_s}};

    // Whether each token inflects, asked of every cell of the band.
    std::vector<bool> sourceForm(static_cast<size_t>(m));
    std::vector<bool> outputForm(static_cast<size_t>(n));
    for (int i = 0; i < m; ++i)
        sourceForm[static_cast<size_t>(i)] = isFormWord(source[static_cast<size_t>(i)]);
    for (int j = 0; j < n; ++j)
        outputForm[static_cast<size_t>(j)] = isFormWord(output[static_cast<size_t>(j)]);

    // The stems of a token, made the first time a cell asks.
    std::vector<std::optional<QStringList>> sourceStems(static_cast<size_t>(m));
    std::vector<std::optional<QStringList>> outputStems(static_cast<size_t>(n));
    const auto stemsOf = [](std::vector<std::optional<QStringList>>& cache, const std::vector<Token>& tokens,
                            int index) -> const QStringList& {
        auto& entry = cache[static_cast<size_t>(index)];
        if (!entry)
            entry = stemList(tokens[static_cast<size_t>(index)].text);
        return *entry;
    };

    Grid grid(static_cast<size_t>(m) + 1);
    grid.at(0, 0).cost = 0;
    for (int i = 0; i <= m; ++i) {
        for (int j = grid.firstColumn(i); j < grid.endColumn(i); ++j) {
            const Cell from = *grid.find(i, j);
            if (!from.reached())
                continue;
            const auto relax = [&](int ti, int tj, int f, int g, int removed, int added) {
                const int fn = from.functionEdits + f;
                const int fm = from.formEdits + g;
                const int cost = from.cost + f + g;
                if (fn > maxFunctionEdits || fm > maxFormEdits || cost > 6)
                    return;
                Cell& q = grid.at(ti, tj);
                if (cost < q.cost || (cost == q.cost && fn < q.functionEdits))
                    q = Cell{cost, fn, fm, i, j, removed, added};
            };
            const Token* s = i < m ? &source[static_cast<size_t>(i)] : nullptr;
            const Token* o = j < n ? &output[static_cast<size_t>(j)] : nullptr;
            if (s && o && s->text == o->text)
                relax(i + 1, j + 1, 0, 0, -1, -1);
            if (s && s->free)
                relax(i + 1, j, 0, 0, -1, -1);
            if (s && !s->isHan && droppableWords().contains(s->text))
                relax(i + 1, j, 1, 0, i, -1);
            if (o && !o->isHan && droppableWords().contains(o->text))
                relax(i, j + 1, 1, 0, -1, j);
            if (!s || !o || s->isHan)
                continue;
            if (!o->isHan && s->text != o->text) {
                for (const auto& cls : substitutionClasses) {
                    if (cls.contains(s->text) && cls.contains(o->text)) {
                        relax(i + 1, j + 1, 1, 0, i, j);
                        break;
                    }
                }
            }
            if (!sourceForm[static_cast<size_t>(i)] || !outputForm[static_cast<size_t>(j)])
                continue;
            if (s->text != o->text && s->text.size() >= 3 && o->text.size() >= 3
                && shareAny(stemsOf(sourceStems, source, i), stemsOf(outputStems, output, j)))
                relax(i + 1, j + 1, 0, 1, -1, -1);
            int between = 0;
            for (int k = i + 1; k <= i + 3 && k < m; ++k) {
                const Token& sk = source[static_cast<size_t>(k)];
                if (sourceForm[static_cast<size_t>(k)] && isJoined(o->text, s->text, sk.text))
                    relax(k + 1, j + 1, between, 1, -1, -1);
                if (sk.free)
                    continue;
                if (!sk.isHan && functionWords().contains(sk.text)) {
                    ++between;
                    continue;
                }
                break;
            }
            if (j + 1 < n) {
                const Token& next = output[static_cast<size_t>(j) + 1];
                if (outputForm[static_cast<size_t>(j) + 1] && isJoined(s->text, o->text, next.text))
                    relax(i + 1, j + 2, 0, 1, -1, -1);
            }
        }
    }
    const Cell* end = grid.find(m, n);
    if (!end || !end->reached())
        return std::nullopt;
    QSet<QString> removed;
    QSet<QString> added;
    for (const Cell* c = end; c && c->fromI >= 0; c = grid.find(c->fromI, c->fromJ)) {
        if (c->removed >= 0)
            removed.insert(source[static_cast<size_t>(c->removed)].text);
        if (c->added >= 0)
            added.insert(output[static_cast<size_t>(c->added)].text);
    }
    if (removed.intersects(added))
        return std::nullopt;
    return Alignment{end->functionEdits, end->formEdits};
}

QStringList stemWords(const QString& word)
{
    const QString lower = word.toLower();
    const bool plain = std::all_of(lower.begin(), lower.end(), [](QChar c) { return c.isLetter() || c == u'\''; });
    if (!plain || negations().contains(lower) || numberWords().contains(lower) || lower.size() <= 2)
        return {lower};
    return stemList(lower);
}

QSet<QString> stemSet(const QString& word)
{
    const QStringList list = stemWords(word);
    return QSet<QString>(list.begin(), list.end());
}

bool matches(const QString& source, const QString& output)
{
    const auto questions = [](const QString& text) {
        return std::count_if(text.begin(), text.end(), [](QChar c) { return c == u'?' || c == u'？'; });
    };
    // Taking literals out only turns characters into spaces, so two texts
    // without a question mark keep equal counts and skip that work.
    if (questions(source) + questions(output) > 0) {
        const QString sourceProse = DictationPunctuation::proseWithoutLiterals(source);
        const bool hasSentenceMark = std::any_of(sourceProse.begin(), sourceProse.end(),
                                                 [](QChar c) { return QStringView(u".!?。！？").contains(c); });
        if (hasSentenceMark && questions(sourceProse) != questions(DictationPunctuation::proseWithoutLiterals(output)))
            return false;
    }
    const auto outputTokens = tokens(output);
    QStringList candidates{source};
    const QString resolved = MeaningGuard::resolveExplicitCorrections(source);
    if (resolved != source)
        candidates << resolved;
    for (const QString& candidate : candidates) {
        auto sourceTokens = tokens(candidate);
        markFree(sourceTokens, candidate);
        if (align(sourceTokens, outputTokens))
            return true;
    }
    return false;
}
}
