#include "textrules/MeaningGuard.h"

#include "core/text/Regex.h"
#include "product/Replacements.h"
#include "textrules/CandidateMatches.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/EmailAddressFormatting.h"
#include "textrules/TextAnalysis.h"

#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
struct Patterns {
    Regex protectedValues{
        uR"((?i)[+-]?[0-9]+(?:[.,:/-][0-9]+)*|\b(?:zero|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|thirteen|fourteen|fifteen|sixteen|seventeen|eighteen|nineteen|twenty|thirty|forty|fifty|sixty|seventy|eighty|ninety|hundred|thousand|million|billion)\b)"_s};
    Regex durationValues{uR"([零〇一二三四五六七八九十百千万兩两0-9]+(?:周|週|天|小时|小時|分钟|分鐘|个月|個月|年))"_s};
    Regex negations{uR"((?i)\b(?:no|not|never|neither|nor|without|cannot|[a-z]+n['’]t)\b|[不沒没無无未別别])"_s};
    Regex currencies{uR"((?i)[$€£¥]|\b(?:dollars?|euros?|pounds?|yen|yuan|usd|eur|gbp|jpy|cny|cad|aud)\b)"_s};
    Regex additionalPoint{uR"((?im)(^|[.!?][ \t]+|\n)(?:actually,[ \t]+)?one more thing[ \t]*:[ \t]*)"_s};
    Regex falseStart{uR"((?i)[,，—–]\s*i\s+mean(?:\s*[,，]\s*|\s+))"_s};
    Regex abandonedQuestionFrame{
        uR"((?i)\b(?:how\s+(?:many|much|long|often|far|soon)|(?:what|where|who|when|which)(?:['’]s|\s+(?:is|are|was|were))(?:\s+(?:the|a|an))?|which\s+ones?)\s*[,—–-]*\s*(?=(?:how|what|where|when|who|why|which)\b))"_s};
    Regex negatedRestart{
        uR"((?i)\b((?:i|we|you|they|he|she|it|that)(?:['’](?:s|re|m|ve|ll|d))?)\s+(?:\p{L}+\s+)?(?:\p{L}+n['’]t|not|never)\b\s*[,—–-]+\s*(?=\1\b[^,.;!?\n]{0,60}?\b(?:\p{L}+n['’]t|not|never)\b))"_s};
    Regex falseStartCompound{uR"((?i)\b(any|some|every)[ \t]+(\1(?:thing|one|body))\b)"_s};
    std::array<Regex, 5> discourseFillers{{
        Regex(uR"((?i)(?:^|(?<=[.!?,;:—–]))\s*you\s+know\s*(?=[,;:—–.!?]|$))"_s),
        Regex(uR"((?i)(?:^|(?<=[.!?,;:—–]))\s*i\s+mean\s*(?=[,;:—–]))"_s),
        Regex(uR"((?i)\bi['’]m\s+like\b)"_s),
        Regex(uR"((?i)\bwhat\s+i['’]m\s+(?:saying|trying\s+to\s+say)\s+is\b)"_s),
        Regex(uR"((?i)\bwhat\s+i\s+mean\s+is\b)"_s),
    }};
};

const Patterns& patterns()
{
    static const Patterns instance;
    return instance;
}

QStringList matchesLowered(const Regex& pattern, const QString& text)
{
    QStringList out;
    for (const auto& m : pattern.allMatches(text))
        out << m.captured(text).toLower();
    return out;
}

// The same, in ASCII text tried only where `mayStart` says a match may
// begin: at a character or at a word run. Other text is tried at those
// characters, every word start (the word alternatives open with "\b") and
// the characters outside ASCII a rule also opens with.
template <typename CharacterTest, typename RunTest>
QStringList matchesLowered(const Regex& pattern, const TextAnalysis& analysis, CharacterTest mayStartAt,
                           RunTest mayStartRun, QStringView otherOpenings = {})
{
    const QString& text = analysis.text();
    const auto& runs = analysis.asciiWordRuns();
    if (!runs) {
        // A word alternative matches a whole word: at a word start, the run
        // of ASCII letters there is the word, unless a character outside
        // ASCII (which may fold to an ASCII letter) opens or follows it.
        std::vector<qsizetype> starts;
        const auto& words = analysis.wordStarts();
        auto word = words.begin();
        for (qsizetype i = 0; i < text.size(); ++i) {
            bool may = mayStartAt(i);
            if (word != words.end() && *word == i) {
                ++word;
                qsizetype end = i;
                while (end < text.size() && text[end].unicode() < 0x80 && text[end].isLetter())
                    ++end;
                may = may || text[i].unicode() >= 0x80 || (end < text.size() && text[end].unicode() >= 0x80)
                    || (end > i && mayStartRun(CandidateMatches::WordRun{i, end - i}));
            }
            if (may)
                starts.push_back(i);
        }
        CandidateMatches::addPositionsOf(text, otherOpenings, starts);
        QStringList out;
        for (const auto& m : CandidateMatches::at(pattern, text, starts))
            out << m.captured(text).toLower();
        return out;
    }
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (mayStartAt(i))
            starts.push_back(i);
    }
    for (const auto& run : *runs) {
        if (mayStartRun(run))
            starts.push_back(run.start);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    QStringList out;
    for (const auto& m : CandidateMatches::at(pattern, text, starts))
        out << m.captured(text).toLower();
    return out;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QStringList numberValues(const TextAnalysis& analysis)
{
    const QString& text = analysis.text();
    // Digits (or a sign before one) and the number words.
    QStringList out = matchesLowered(
        patterns().protectedValues, analysis,
        [&](qsizetype i) {
            return isAsciiDigit(text[i])
                || ((text[i] == u'+' || text[i] == u'-') && i + 1 < text.size() && isAsciiDigit(text[i + 1]));
        },
        [&](const CandidateMatches::WordRun& run) {
            return CandidateMatches::isOneOf(
                text, run,
                {u"zero",    u"one",       u"two",      u"three",    u"four",    u"five",     u"six",      u"seven",
                 u"eight",   u"nine",      u"ten",      u"eleven",   u"twelve",  u"thirteen", u"fourteen", u"fifteen",
                 u"sixteen", u"seventeen", u"eighteen", u"nineteen", u"twenty",  u"thirty",   u"forty",    u"fifty",
                 u"sixty",   u"seventy",   u"eighty",   u"ninety",   u"hundred", u"thousand", u"million",  u"billion"});
        });
    for (QString& value : out)
        value = MeaningGuard::smallNumbers().value(value, value);
    return out;
}

std::vector<QStringList> numberContext(const TextAnalysis& analysis)
{
    static const QSet<QString> stopWords{u"a"_s,  u"an"_s,  u"the"_s,  u"i"_s,    u"we"_s,   u"you"_s,  u"it"_s,
                                         u"is"_s, u"are"_s, u"was"_s,  u"were"_s, u"be"_s,   u"been"_s, u"to"_s,
                                         u"of"_s, u"and"_s, u"that"_s, u"this"_s, u"there"_s};
    QStringList tokens = analysis.comparisonTokens();
    tokens.removeIf([](const QString& t) { return stopWords.contains(t); });
    std::vector<QStringList> out;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (patterns().protectedValues.contains(tokens[i]))
            out.push_back(tokens.mid(i, std::min<qsizetype>(3, tokens.size() - i)));
    }
    return out;
}

QStringList durations(const QString& text)
{
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x2E80; }))
        return {};
    QStringList out = matchesLowered(patterns().durationValues, text);
    for (QString& d : out) {
        d.replace(u'週', u'周').replace(u'時', u'时').replace(u'鐘', u'钟').replace(u'個', u'个').replace(u'兩', u'两');
    }
    return out;
}

QStringList currencies(const TextAnalysis& analysis)
{
    const QString& text = analysis.text();
    QStringList out = matchesLowered(
        patterns().currencies, analysis, [&](qsizetype i) { return text[i] == u'$'; },
        [&](const CandidateMatches::WordRun& run) {
            return CandidateMatches::isOneOf(text, run,
                                             {u"dollar", u"dollars", u"euro", u"euros", u"pound", u"pounds", u"yen",
                                              u"yuan", u"usd", u"eur", u"gbp", u"jpy", u"cny", u"cad", u"aud"});
        },
        u"€£¥");
    for (QString& c : out) {
        if (c == u"dollar" || c == u"dollars")
            c = u"$"_s;
    }
    return out;
}

QStringList polarity(const TextAnalysis& analysis)
{
    const QString& text = analysis.text();
    // A negation word, or a run ending in "n" before "'t".
    QStringList out = matchesLowered(
        patterns().negations, analysis, [](qsizetype) { return false; },
        [&](const CandidateMatches::WordRun& run) {
            const qsizetype end = run.end();
            const bool contraction = (text[end - 1] == u'n' || text[end - 1] == u'N') && end + 1 < text.size()
                && text[end] == u'\'' && (text[end + 1] == u't' || text[end + 1] == u'T');
            return contraction
                || CandidateMatches::isOneOf(text, run,
                                             {u"no", u"not", u"never", u"neither", u"nor", u"without", u"cannot"});
        },
        u"不沒没無无未別别");
    for (QString& n : out) {
        if (n == u"cannot" || n.endsWith(u"n't") || n.endsWith(u"n’t"))
            n = u"not"_s;
    }
    return out;
}

// Whether the output's last words still carry the transcript's last words
// (in order, allowing other word forms).
bool keepsEnding(const QStringList& form, const QStringList& output)
{
    const QStringList tail = form.mid(form.size() - std::min<qsizetype>(3, form.size()));
    const QStringList window = output.mid(output.size() - std::min<qsizetype>(12, output.size()));
    qsizetype cursor = 0;
    for (const QString& token : window) {
        if (cursor >= tail.size())
            break;
        if (token == tail[cursor] || MeaningGuard::lemmas(token).intersects(MeaningGuard::lemmas(tail[cursor])))
            ++cursor;
    }
    return cursor >= tail.size();
}

bool containsAny(const QString& text, std::initializer_list<QStringView> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](QStringView w) { return CandidateMatches::containsIgnoringCase(text, w); });
}

// "anything" said as "any anything": the compound must be in the text.
QString withoutFalseStartCompounds(const QString& text)
{
    if (!containsAny(text,
                     {u"anything", u"anyone", u"anybody", u"something", u"someone", u"somebody", u"everything",
                      u"everyone", u"everybody"}))
        return text;
    const Regex& rule = patterns().falseStartCompound;
    return CandidateMatches::replaced(
        text, CandidateMatches::at(rule, text, CandidateMatches::wordStartsOf(text, {u"any", u"some", u"every"})),
        u"$2");
}

QString percentText(double ratio)
{
    return u"changed "_s + QString::number(static_cast<long long>(ratio * 100)) + u"% of content words"_s;
}
}

namespace MeaningGuard {

QString withoutAbandonedQuestionFrames(const QString& text)
{
    const Regex& rule = patterns().abandonedQuestionFrame;
    const auto starts = CandidateMatches::wordStartsOf(text, {u"how", u"what", u"where", u"who", u"when", u"which"});
    return CandidateMatches::replaced(text, CandidateMatches::at(rule, text, starts), {});
}

QString collapsingNegatedRestarts(const QString& text)
{
    // A restart needs a negation: "not", "never" or a word ending in "n't".
    if (!containsAny(text, {u"n't", u"n’t"}) && !hasWord(text, u"not") && !hasWord(text, u"never"))
        return text;
    // The restart opens with its subject.
    const auto starts
        = CandidateMatches::wordStartsOf(text, {u"i", u"we", u"you", u"they", u"he", u"she", u"it", u"that"});
    return CandidateMatches::replaced(text, CandidateMatches::at(patterns().negatedRestart, text, starts), {});
}

Verdict evaluate(const QString& raw, const QString& cleaned, double threshold, const QList<Replacement>& replacements)
{
    const Patterns& p = patterns();
    const QString source = DictationPunctuation::formatSpokenAddresses(Replacements::apply(replacements, raw));
    if (!EmailAddressFormatting::preservesAddresses(source, cleaned))
        return {false, 1.0, u"an email address changed"_s, false};

    const QString resolved = resolveExplicitCorrections(source);
    QStringList candidates{source};
    if (resolved != source)
        candidates << resolved;
    const QString withoutPoint
        = containsAny(resolved, {u"one more thing"}) ? p.additionalPoint.replace(resolved, u"$1"_s) : resolved;
    const bool pointOffered = withoutPoint != resolved && [&] {
        const QStringList outWords = tokens(DictationPunctuation::proseWithoutLiterals(cleaned));
        for (qsizetype i = 0; i + 2 < outWords.size(); ++i) {
            if (outWords[i] == u"one" && outWords[i + 1] == u"more" && outWords[i + 2] == u"thing")
                return false;
        }
        return true;
    }();
    if (pointOffered)
        candidates << withoutPoint;
    for (const QString& variant : {withoutAbandonedQuestionFrames(resolved), collapsingNegatedRestarts(resolved),
                                   withoutFalseStartCompounds(resolved)}) {
        if (variant != resolved && !candidates.contains(variant))
            candidates << variant;
    }

    // Every candidate is judged against the same output: it is analysed
    // once, and each candidate once for all the rules that read it.
    const TextAnalysis out(cleaned);
    const TextAnalysis& outComparison = out.comparison();
    const QStringList& outTokens = outComparison.comparisonTokens();
    const QSet<QString>& outSet = outComparison.comparisonTokenSet();
    const QSet<QString>& outLemmas = outComparison.comparisonLemmas();
    const QStringList outNumbers = numberValues(outComparison);
    const auto outDurations = durations(cleaned);
    const auto outCurrencies = currencies(out);
    const auto outPolarity = polarity(out);
    const qsizetype m = outTokens.size();

    double ratioOutcome = 1.0;
    QString reasonOutcome = u"output did not preserve the transcript"_s;
    std::optional<double> falseStartRatio;
    for (const QString& c : candidates) {
        const TextAnalysis candidate(c);
        const TextAnalysis& cComparison = candidate.comparison();
        if (numberValues(cComparison) != outNumbers) {
            ratioOutcome = 1.0;
            reasonOutcome = u"a number changed"_s;
            continue;
        }
        if (pointOffered && c == withoutPoint && numberContext(cComparison) != numberContext(outComparison)) {
            ratioOutcome = 1.0;
            reasonOutcome = u"a number's context changed"_s;
            continue;
        }
        if (durations(c) != outDurations) {
            ratioOutcome = 1.0;
            reasonOutcome = u"a duration changed"_s;
            continue;
        }
        if (currencies(candidate) != outCurrencies) {
            ratioOutcome = 1.0;
            reasonOutcome = u"a currency changed"_s;
            continue;
        }
        if (polarity(candidate) != outPolarity) {
            ratioOutcome = 1.0;
            reasonOutcome = u"a negation changed"_s;
            continue;
        }
        const QStringList& cTokens = cComparison.comparisonTokens();
        for (const QStringList& form : {cTokens, collapseStutters(cTokens)}) {
            const qsizetype n = form.size();
            if (n == 0) {
                if (m == 0)
                    return {true, 0.0, u"nothing to compare"_s, false};
                continue;
            }
            if (m == 0) {
                ratioOutcome = 1.0;
                reasonOutcome = u"output empty"_s;
                continue;
            }
            const double lengthRatio = static_cast<double>(m) / static_cast<double>(n);
            if (lengthRatio < 0.35 || lengthRatio > 1.6) {
                ratioOutcome = 1.0;
                reasonOutcome = u"output length changed too much"_s;
                continue;
            }
            if (!keepsEnding(form, outTokens)) {
                ratioOutcome = 1.0;
                reasonOutcome = u"the ending changed or is missing"_s;
                continue;
            }
            const int d = editDistance(form, outTokens);
            const double ratio = static_cast<double>(d) / static_cast<double>(n);
            if (missesContentWord(form, outSet, outLemmas)) {
                if (p.falseStart.contains(DictationPunctuation::proseWithoutLiterals(c)) && d <= 12
                    && ratio <= std::min(threshold, 0.22) && (!falseStartRatio || ratio < *falseStartRatio))
                    falseStartRatio = ratio;
                ratioOutcome = ratio;
                reasonOutcome = u"a content word is missing"_s;
                continue;
            }
            const double allowed = n > 7 ? threshold : threshold + 0.15;
            if (ratio <= allowed)
                return {true, ratio, u"ok"_s, false};
            if (ratio < ratioOutcome) {
                ratioOutcome = ratio;
                reasonOutcome = percentText(ratio);
            }
        }
    }
    if (falseStartRatio)
        return {false, *falseStartRatio, u"a content word is missing"_s, true};
    return {false, ratioOutcome, reasonOutcome, false};
}

bool keepsContentWords(const QString& raw, const QString& output)
{
    const Patterns& p = patterns();
    QString rawClean = DictationPunctuation::formatSpokenAddresses(raw);
    for (const Regex& filler : p.discourseFillers)
        rawClean = filler.replace(rawClean, u" "_s);
    const TextAnalysis out(output);
    const TextAnalysis& outComparison = out.comparison();
    if (outComparison.comparisonTokens().isEmpty())
        return false;
    const QSet<QString>& outSet = outComparison.comparisonTokenSet();
    const QSet<QString>& outLemmas = outComparison.comparisonLemmas();
    QStringList candidates{rawClean};
    const QString resolved = resolveExplicitCorrections(rawClean);
    if (resolved != rawClean)
        candidates << resolved;
    const QStringList base = candidates;
    for (const QString& c : base) {
        const QString variant = withoutFalseStartCompounds(c);
        if (!base.contains(variant) && !candidates.contains(variant))
            candidates << variant;
    }
    for (const QString& c : candidates) {
        const QStringList cTokens = comparisonTokens(comparisonText(c));
        for (const QStringList& form : {cTokens, collapseStutters(cTokens)}) {
            if (!form.isEmpty() && !missesContentWord(form, outSet, outLemmas))
                return true;
        }
    }
    return false;
}
}
