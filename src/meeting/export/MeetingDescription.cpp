// The one sentence of a meeting's transcript that stands in for a description:
// the sentence whose content words the other sentences share most.
#include "meeting/export/MeetingTranscriptText.h"

#include "core/text/IcuText.h"
#include "core/text/WordBreaks.h"

#include <QHash>
#include <QSet>
#include <QTextBoundaryFinder>
#include <cmath>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>

using namespace Qt::StringLiterals;

namespace MeetingTranscriptText {

namespace {

constexpr int windowCharacters = 220;

const QSet<QString>& commonWords()
{
    static const QSet<QString> words = {
        u"about"_s,  u"actually"_s, u"also"_s,   u"and"_s,    u"are"_s,    u"away"_s,         u"been"_s,
        u"but"_s,    u"can"_s,      u"could"_s,  u"did"_s,    u"for"_s,    u"from"_s,         u"going"_s,
        u"gonna"_s,  u"had"_s,      u"has"_s,    u"have"_s,   u"into"_s,   u"just"_s,         u"know"_s,
        u"like"_s,   u"more"_s,     u"okay"_s,   u"our"_s,    u"really"_s, u"right"_s,        u"should"_s,
        u"some"_s,   u"sure"_s,     u"than"_s,   u"that"_s,   u"the"_s,    u"their"_s,        u"them"_s,
        u"then"_s,   u"there"_s,    u"these"_s,  u"they"_s,   u"think"_s,  u"this"_s,         u"those"_s,
        u"very"_s,   u"was"_s,      u"we're"_s,  u"were"_s,   u"what"_s,   u"when"_s,         u"where"_s,
        u"which"_s,  u"will"_s,     u"with"_s,   u"would"_s,  u"yeah"_s,   u"you"_s,          u"your"_s,
        u"avec"_s,   u"dans"_s,     u"des"_s,    u"les"_s,    u"pour"_s,   u"que"_s,          u"qui"_s,
        u"une"_s,    u"das"_s,      u"der"_s,    u"die"_s,    u"ein"_s,    u"eine"_s,         u"f\u00fcr"_s,
        u"ist"_s,    u"mit"_s,      u"und"_s,    u"\u7684"_s, u"\u4e86"_s, u"\u548c"_s,       u"\u662f"_s,
        u"\u306f"_s, u"\u306e"_s,   u"\u304c"_s, u"\u306b"_s, u"\u3092"_s, u"\u3067\u3059"_s, u"\u307e\u3059"_s,
    };
    return words;
}

const QSet<QString>& greetingWords()
{
    static const QSet<QString> words = {
        u"afternoon"_s, u"back"_s,   u"being"_s, u"evening"_s, u"everybody"_s, u"everyone"_s, u"folks"_s,
        u"glad"_s,      u"good"_s,   u"hello"_s, u"here"_s,    u"hey"_s,       u"joining"_s,  u"morning"_s,
        u"nice"_s,      u"seeing"_s, u"team"_s,  u"thank"_s,   u"thanks"_s,    u"today"_s,    u"welcome"_s,
    };
    return words;
}

qsizetype characterCount(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// The UTF-16 offset where the first `count` characters end (the text's end
// when it is shorter).
qsizetype endOfCharacters(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype position = 0;
    while (seen < count && (position = finder.toNextBoundary()) > 0)
        ++seen;
    return seen < count ? text.size() : position;
}

bool isPlainAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool hasLetter(const QString& word)
{
    for (const char32_t c : word.toUcs4()) {
        const auto category = u_charType(UChar32(c));
        if (u_isalpha(UChar32(c)) || category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK
            || category == U_COMBINING_SPACING_MARK)
            return true;
    }
    return false;
}

std::optional<QString> termOf(const QString& word)
{
    QString term = word.toLower();
    term.replace(QChar(0x2019), u'\'');
    const qsizetype length = characterCount(term);
    if (length < (isPlainAscii(term) ? 3 : 1))
        return std::nullopt;
    if (commonWords().contains(term) || greetingWords().contains(term) || !hasLetter(term))
        return std::nullopt;
    return term;
}

QStringList sentencesOf(const QString& line)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createSentenceInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return {line};
    const icu::UnicodeString text = IcuText::alias(line);
    breaks->setText(text);
    QStringList sentences;
    int32_t start = breaks->first();
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next())
        sentences.append(line.mid(start, end - start));
    return sentences;
}

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QStringList linesOf(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isLineBreak(text.at(i))) {
            if (i > start)
                lines.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

struct Candidate {
    QString excerpt;
    QSet<QString> terms;
};

}

std::optional<QString> meetingDescription(const QString& text)
{
    std::vector<Candidate> candidates;
    QHash<QString, int> termCounts;
    QSet<QString> seen;
    for (const QString& line : linesOf(text)) {
        for (const QString& raw : sentencesOf(line)) {
            const QString sentence = raw.trimmed();
            const qsizetype length = characterCount(sentence);
            if (length < (isPlainAscii(sentence) ? 16 : 8))
                continue;
            const qsizetype windowEnd = endOfCharacters(sentence, windowCharacters);
            QSet<QString> terms;
            qsizetype lastWordEnd = 0;
            for (const auto& range : WordBreaks::words(sentence)) {
                const qsizetype end = range.start + range.length;
                if (end > windowEnd)
                    break;
                lastWordEnd = end;
                if (const auto term = termOf(sentence.mid(range.start, range.length)))
                    terms.insert(*term);
            }
            if (terms.size() < 3)
                continue;
            const QString excerpt = length <= windowCharacters ? sentence : sentence.left(lastWordEnd) + QChar(0x2026);
            const QString key = excerpt.toLower();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            for (const QString& term : terms)
                ++termCounts[term];
            candidates.push_back(Candidate{.excerpt = excerpt, .terms = std::move(terms)});
        }
    }
    if (candidates.empty())
        return std::nullopt;
    double bestScore = -1.0;
    const Candidate* best = nullptr;
    for (const auto& candidate : candidates) {
        const auto k = double(candidate.terms.size());
        double shared = 0;
        for (const QString& term : candidate.terms)
            shared += std::min(termCounts.value(term) - 1, 3);
        const double score = std::min(k, 8.0) * 0.03 + shared / std::sqrt(k);
        if (score > bestScore) {
            bestScore = score;
            best = &candidate;
        }
    }
    return best->excerpt;
}

}
