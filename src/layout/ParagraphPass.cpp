// The paragraph pass: joining a short message the writer broke up, putting
// back a sentence cut in two, and splitting long paragraphs at spoken topic
// markers and requests. Only line breaks and the blanks next to them change.
#include "core/text/Regex.h"
#include "layout/LayoutChars.h"
#include "layout/LayoutIntent.h"
#include "layout/ParagraphLayout.h"
#include "textrules/SignOffPunctuation.h"

using namespace Qt::Literals::StringLiterals;
using namespace LayoutChars;

namespace {
const Regex& inlineList()
{
    static const Regex r(uR"((?:^|\s)(?:[0-9]{1,2}[.)]|[-•*])\s+\S[\s\S]*\s(?:[0-9]{1,2}[.)]|[-•*])\s+\S)"_s);
    return r;
}

const Regex& fragmentWord()
{
    static const Regex r(uR"([\p{L}\p{N}'’]+)"_s);
    return r;
}

bool hasLineBreak(const QString& text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case 0x0B:
        case 0x0C:
        case 0x85:
        case 0x2028:
        case 0x2029:
            return true;
        default:
            break;
        }
    }
    return false;
}

bool isClosingLine(const QString& line)
{
    return SignOffPunctuation::isClosing(line);
}

bool endsSentence(QStringView line)
{
    qsizetype e = line.size();
    while (e > 0 && ParagraphLayout::isCloser(line.at(e - 1)))
        --e;
    if (e == 0)
        return false;
    static const QString terminators = u".!?…。！？"_s;
    return terminators.contains(line.at(e - 1));
}

QStringList fragmentWords(const QString& text)
{
    QStringList out;
    for (const auto& m : fragmentWord().allMatches(text))
        out << text.mid(m.range.start, m.range.length);
    return out;
}

bool says(const QString& transcript, const QString& first, const QString& second)
{
    const QStringList a = fragmentWords(first);
    const QStringList b = fragmentWords(second);
    if (a.isEmpty() || b.isEmpty())
        return false;
    const auto escaped = [](const QStringList& words) {
        QStringList out;
        for (const QString& w : words)
            out << Regex::escapedPattern(w);
        return out.join(uR"(\s+)"_s);
    };
    const QString pattern = uR"((?<![\p{L}\p{N}'’]))"_s + escaped(a.mid(std::max<qsizetype>(0, a.size() - 2)))
        + uR"([,，]?\s+)"_s + escaped(b.mid(0, 2)) + uR"((?![\p{L}\p{N}'’]))"_s;
    try {
        return Regex(pattern, Regex::Option::CaseInsensitive).contains(transcript);
    } catch (...) {
        return false;
    }
}

QString joinGroups(const QList<QStringList>& groups)
{
    QStringList paragraphs;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QString joined = groups[g].join(QString());
        paragraphs << (g + 1 < groups.size() ? trailingBlanksRemoved(joined).toString() : joined);
    }
    return paragraphs.join(u"\n\n"_s);
}

bool requestAfterNonRequest(const QStringList& sentences, qsizetype k)
{
    return ParagraphLayout::startsWithRequest(sentences[k]) && !ParagraphLayout::startsWithRequest(sentences[k - 1]);
}
}

namespace ParagraphLayout {

std::vector<int> breaks(const QStringList& sentences, bool requests)
{
    std::vector<int> out;
    const int n = static_cast<int>(sentences.size());
    int last = 0;
    for (int b = 0; b < n; ++b) {
        if (b - last < minimumParagraphSentences || b > n - 2)
            continue;
        if ((requests && requestAfterNonRequest(sentences, b)) || startsWithMarker(sentences[b])) {
            out.push_back(b);
            last = b;
        }
    }
    return out;
}

QString splitLongParagraphs(const QString& text)
{
    QStringList lines = text.split(u'\n');
    QList<QStringList> lineSentences;
    qsizetype total = 0;
    for (const QString& line : lines) {
        lineSentences << split(line);
        total += lineSentences.last().size();
    }
    if (total < minimumSentences)
        return text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList& sentences = lineSentences[i];
        if (sentences.size() <= maximumParagraphSentences || listItem().contains(lines[i])
            || greeting().contains(lines[i]) || isClosingLine(lines[i]))
            continue;
        QList<QStringList> work{sentences};
        QList<QStringList> result;
        while (!work.isEmpty()) {
            QStringList group = work.takeFirst();
            std::optional<qsizetype> cut;
            if (group.size() > maximumParagraphSentences) {
                for (qsizetype k = 2; k <= group.size() - 2 && !cut; ++k) {
                    if (startsWithMarker(group[k]) || requestAfterNonRequest(group, k))
                        cut = k;
                }
            }
            if (!cut) {
                result << group;
                continue;
            }
            work.prepend(group.mid(*cut));
            work.prepend(group.mid(0, *cut));
        }
        if (result.size() >= 2)
            lines[i] = joinGroups(result);
    }
    return lines.join(u'\n');
}

std::optional<QString> joinedShortMessage(const QString& text, const std::optional<QString>& transcript)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.contains(u'\n') || weightedLength(trimmed) > maximumJoinLength)
        return std::nullopt;
    QStringList paragraphs;
    bool inParagraph = false;
    for (const QString& raw : trimmed.split(u'\n')) {
        const QString line = trimmedBlanks(raw).toString();
        if (line.isEmpty()) {
            inParagraph = false;
            continue;
        }
        if (inParagraph)
            return std::nullopt; // a paragraph of more than one line
        paragraphs << line;
        inParagraph = true;
    }
    if (paragraphs.size() < 2)
        return std::nullopt;
    qsizetype sentenceCount = 0;
    QList<QStringList> split_;
    for (const QString& line : paragraphs) {
        if (listItem().contains(line) || greeting().contains(line) || isClosingLine(line) || !endsSentence(line))
            return std::nullopt;
        split_ << split(line);
        sentenceCount += split_.last().size();
    }
    if (sentenceCount > maximumJoinSentences)
        return std::nullopt;
    if (transcript) {
        const QSet<QString> qualifying = LayoutIntent::qualifyingTopicShiftMarkersOfTranscript(*transcript);
        if (!qualifying.isEmpty()) {
            QStringList all;
            std::vector<qsizetype> firsts;
            for (const QStringList& sentences : split_) {
                firsts.push_back(all.size());
                for (const QString& s : sentences) {
                    const QString t = trimmedBlanks(s).toString();
                    if (!t.isEmpty())
                        all << t;
                }
            }
            bool everyBoundaryShifts = true;
            for (std::size_t p = 1; p < firsts.size() && everyBoundaryShifts; ++p) {
                const qsizetype at = firsts[p];
                const auto marker = at < all.size() ? LayoutIntent::strongTopicShiftMarker(all[at]) : std::nullopt;
                everyBoundaryShifts
                    = marker && LayoutIntent::opensTopicShiftTail(all, at) && qualifying.contains(*marker);
            }
            if (everyBoundaryShifts)
                return std::nullopt;
        }
    }
    QString out;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0 && !(out.endsWith(u'。') || out.endsWith(u'！') || out.endsWith(u'？')))
            out += u' ';
        out += paragraphs[i];
    }
    if (text.endsWith(u'\n'))
        out += u'\n';
    return out;
}

QString rejoinedFragments(const QString& text, const QString& transcript)
{
    QStringList lines = text.split(u'\n');
    const auto blank = [&](qsizetype i) { return isBlankLine(lines[i]); };
    bool joined = false;
    for (qsizetype i = 0; i < lines.size();) {
        if (blank(i) || i + 1 >= lines.size()) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < lines.size() && blank(j))
            ++j;
        const bool shape
            = j < lines.size() && j > i + 1 && (i == 0 || blank(i - 1)) && (j == lines.size() - 1 || blank(j + 1));
        if (!shape) {
            ++i;
            continue;
        }
        const QString first = trimmedBlanks(lines[i]).toString();
        const QString second = trimmedBlanks(lines[j]).toString();
        const char32_t end = first.isEmpty() ? 0 : first.at(first.size() - 1).unicode();
        const bool midSentence
            = !first.isEmpty() && (first.at(first.size() - 1).isLetterOrNumber() || end == u',' || end == u'，');
        const bool ok = midSentence && !listItem().contains(first) && !greeting().contains(first)
            && !isClosingLine(first) && !second.isEmpty() && isLowerCaseLetter(codePointAt(second, 0))
            && !listItem().contains(second) && says(transcript, first, second);
        if (!ok) {
            ++i;
            continue;
        }
        lines[i] = first + u' ' + second;
        lines.remove(i + 1, j - i);
        joined = true;
    }
    return joined ? lines.join(u'\n') : text;
}

QString apply(const QString& text, bool prose, const std::optional<QString>& transcript, bool rejoinFragments)
{
    const bool spokenBreak = transcript && ParagraphLayout::hasSpokenBreak(*transcript);
    QString current = text;
    if (prose && !spokenBreak) {
        if (transcript && rejoinFragments)
            current = rejoinedFragments(current, *transcript);
        if (auto joined = joinedShortMessage(current, transcript))
            return *joined;
    }
    if (hasLineBreak(current))
        return prose && !spokenBreak ? splitLongParagraphs(current) : current;
    if (inlineList().contains(current))
        return current;
    const QStringList sentences = split(current);
    const int w = weightedLength(current);
    const int n = static_cast<int>(sentences.size());
    if (!(w > minimumLength || (n >= minimumSentences && w >= minimumLengthForSentenceCount)))
        return current;
    const std::vector<int> at = breaks(sentences, prose && n >= minimumSentences);
    if (at.empty())
        return current;
    QStringList paragraphs;
    int from = 0;
    for (std::size_t k = 0; k <= at.size(); ++k) {
        const int to = k < at.size() ? at[k] : n;
        paragraphs << trimmedBlanks(sentences.mid(from, to - from).join(QString())).toString();
        from = to;
    }
    return paragraphs.join(u"\n\n"_s);
}
}
