#include "textrules/MixedLanguageGuard.h"

#include "core/text/Ideographs.h"
#include "core/text/Regex.h"
#include "core/text/TextMemo.h"
#include "textrules/CharacterBoundaries.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/MeaningGuard.h"

#include <QHash>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
const QSet<QString>& fillerSounds()
{
    static const QSet<QString> words{u"um"_s,  u"uh"_s, u"uhm"_s, u"umm"_s, u"er"_s,
                                     u"erm"_s, u"ah"_s, u"mm"_s,  u"hmm"_s, u"huh"_s};
    return words;
}

bool isFillerHan(QStringView c)
{
    return c == u"嗯" || c == u"呃" || c == u"啊" || c == u"哦" || c == u"额";
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiLetterOrDigit(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

// The English words of a text, as a scan for the pattern
// (?<![A-Za-z0-9])[A-Za-z][A-Za-z0-9]*(?:['’][A-Za-z]+)?
std::vector<Regex::Range> englishWordRanges(const QString& text)
{
    std::vector<Regex::Range> out;
    for (qsizetype i = 0; i < text.size();) {
        if (!isAsciiLetter(text[i]) || (i > 0 && isAsciiLetterOrDigit(text[i - 1]))) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && isAsciiLetterOrDigit(text[end]))
            ++end;
        if (end + 1 < text.size() && (text[end] == u'\'' || text[end] == u'’') && isAsciiLetter(text[end + 1])) {
            end += 2;
            while (end < text.size() && isAsciiLetter(text[end]))
                ++end;
        }
        out.push_back({i, end - i});
        i = end;
    }
    return out;
}

QStringList foundEnglishTokens(const QString& text, bool dropDiscourse)
{
    const QString prose = DictationPunctuation::proseWithoutLiterals(text);
    QStringList out;
    for (const auto& range : englishWordRanges(prose)) {
        // A word here is ASCII letters and digits with at most one
        // apostrophe: lowered and its apostrophe made plain in one copy.
        QString word(range.length, Qt::Uninitialized);
        for (qsizetype i = 0; i < range.length; ++i) {
            const char16_t c = prose[range.start + i].unicode();
            word[i] = c >= u'A' && c <= u'Z' ? QChar(c + (u'a' - u'A')) : c == u'’' ? QChar(u'\'') : QChar(c);
        }
        if (fillerSounds().contains(word) || (dropDiscourse && MixedLanguageGuard::discourseWords().contains(word)))
            continue;
        out << word;
    }
    out = MixedLanguageGuard::collapseRepeats(out);
    out.removeIf([](const QString& w) { return w == u"a" || w == u"an" || w == u"the"; });
    return out;
}

// The guard compares the words of the output with those of each candidate
// transcript, strictly and leniently, and a transcript without corrections
// is its own second candidate: each text is read once.
QStringList englishTokens(const QString& text, bool dropDiscourse)
{
    thread_local TextMemo<QStringList> strict;
    thread_local TextMemo<QStringList> lenient;
    return (dropDiscourse ? lenient : strict).get(text, [&] { return foundEnglishTokens(text, dropDiscourse); });
}

// Calls `visit` with each user-perceived character of the text, as a view.
template <typename Visit>
void forEachCharacter(const QString& text, Visit visit)
{
    const CharacterBoundaries boundaries(text);
    if (boundaries.simple()) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (visit(QStringView(text).mid(i, 1)))
                return;
        }
        return;
    }
    const auto& starts = boundaries.starts();
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        if (visit(QStringView(text).mid(starts[k], starts[k + 1] - starts[k])))
            return;
    }
}

QHash<QString, int> hanCounts(const QString& text)
{
    const QString prose = DictationPunctuation::proseWithoutLiterals(text);
    QHash<QString, int> counts;
    forEachCharacter(prose, [&](QStringView c) {
        if (Ideographs::isHan(c))
            ++counts[c.toString()];
        return false;
    });
    return counts;
}

QStringList candidates(const QString& transcript)
{
    return {transcript, MeaningGuard::resolveExplicitCorrections(transcript)};
}

MixedLanguageGuard::WordDifferences differences(const QStringList& source, const QStringList& out)
{
    MixedLanguageGuard::WordDifferences d;
    QStringList remaining = out;
    for (const QString& word : source) {
        if (!remaining.removeOne(word))
            d.missing << word;
    }
    d.added = remaining;
    return d;
}
}

namespace MixedLanguageGuard {

const QSet<QString>& discourseWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> out;
        for (const QString& w : MeaningGuard::fillerTokens()) {
            const bool ascii = std::all_of(w.begin(), w.end(), [](QChar c) { return c.unicode() < 0x80; });
            if (ascii && !fillerSounds().contains(w))
                out.insert(w);
        }
        return out;
    }();
    return words;
}

QStringList collapseRepeats(QStringList words)
{
    qsizetype i = 0;
    while (i < words.size()) {
        const qsizetype remaining = words.size() - i;
        if (remaining < 2) {
            ++i;
            continue;
        }
        bool removed = false;
        for (qsizetype a = remaining > 7 ? 4 : remaining / 2; a >= 1; --a) {
            if (i + 2 * a > words.size())
                continue;
            if (std::equal(words.begin() + i, words.begin() + i + a, words.begin() + i + a)) {
                words.remove(i, a);
                removed = true;
                break;
            }
        }
        if (!removed)
            ++i;
    }
    return words;
}

bool isMixed(const QString& text)
{
    // Every ideograph lies at or above U+2E80 (supplementary ones as
    // surrogates); taking literals out only writes spaces.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x2E80; }))
        return false;
    const QString prose = DictationPunctuation::proseWithoutLiterals(text);
    bool mixed = false;
    forEachCharacter(prose, [&](QStringView c) {
        mixed = Ideographs::isHan(c) && !isFillerHan(c);
        return mixed;
    });
    return mixed;
}

bool addsNoHan(const QString& transcript, const QString& output)
{
    const auto source = hanCounts(transcript);
    const auto out = hanCounts(output);
    for (auto it = out.constBegin(); it != out.constEnd(); ++it) {
        if (it.value() > source.value(it.key(), 0))
            return false;
    }
    return true;
}

bool preservesEnglishWords(const QString& transcript, const QString& output)
{
    if (!isMixed(transcript))
        return true;
    const QStringList cands = candidates(transcript);
    const QStringList strictOut = englishTokens(output, false);
    for (const QString& c : cands) {
        if (englishTokens(c, false) == strictOut)
            return true;
    }
    const QStringList lenientOut = englishTokens(output, true);
    for (const QString& c : cands) {
        if (addsNoHan(c, output) && englishTokens(c, true) == lenientOut)
            return true;
    }
    return false;
}

WordDifferences englishWordDifferences(const QString& transcript, const QString& output)
{
    if (!isMixed(transcript))
        return {};
    const QStringList out = englishTokens(output, true);
    const QStringList cands = candidates(transcript);
    const WordDifferences first = differences(englishTokens(cands[0], true), out);
    const WordDifferences second = differences(englishTokens(cands[1], true), out);
    if (second.missing.size() + second.added.size() < first.missing.size() + first.added.size())
        return second;
    return first;
}

QStringList missingDiscourseWords(const QString& transcript, const QString& output)
{
    if (!isMixed(transcript))
        return {};
    QStringList copy = englishTokens(output, false);
    QStringList missing;
    for (const QString& word : englishTokens(transcript, false)) {
        if (discourseWords().contains(word) && !copy.removeOne(word))
            missing << word;
    }
    return missing;
}

QStringList inTranscriptOrder(const QStringList& words, const QString& transcript)
{
    const QStringList src = englishTokens(transcript, false);
    std::vector<bool> used(static_cast<size_t>(src.size()), false);
    std::vector<std::pair<qsizetype, qsizetype>> keys; // (position, input offset)
    for (qsizetype k = 0; k < words.size(); ++k) {
        qsizetype position = std::numeric_limits<qsizetype>::max();
        for (qsizetype p = 0; p < src.size(); ++p) {
            if (!used[static_cast<size_t>(p)] && src[p] == words[k]) {
                used[static_cast<size_t>(p)] = true;
                position = p;
                break;
            }
        }
        keys.emplace_back(position, k);
    }
    std::stable_sort(keys.begin(), keys.end());
    QStringList out;
    for (const auto& [position, offset] : keys)
        out << words[offset];
    return out;
}

QStringList addedHan(const QString& transcript, const QString& output)
{
    const auto source = hanCounts(transcript);
    QHash<QString, int> excess;
    const auto out = hanCounts(output);
    for (auto it = out.constBegin(); it != out.constEnd(); ++it) {
        if (const int e = it.value() - source.value(it.key(), 0); e > 0)
            excess.insert(it.key(), e);
    }
    if (excess.isEmpty())
        return {};
    const QString outProse = DictationPunctuation::proseWithoutLiterals(output);
    const QStringList c = CharacterBoundaries(outProse).characters();
    const QString p = DictationPunctuation::proseWithoutLiterals(transcript);
    std::vector<bool> inKnownPair(static_cast<size_t>(c.size()), false);
    for (qsizetype k = 0; k + 1 < c.size(); ++k) {
        if (Ideographs::isHan(c[k]) && Ideographs::isHan(c[k + 1]) && p.contains(c[k] + c[k + 1])) {
            inKnownPair[static_cast<size_t>(k)] = true;
            inKnownPair[static_cast<size_t>(k) + 1] = true;
        }
    }
    std::vector<bool> added(static_cast<size_t>(c.size()), false);
    for (const bool knownPass : {false, true}) {
        for (qsizetype k = 0; k < c.size(); ++k) {
            const auto index = static_cast<size_t>(k);
            if (!Ideographs::isHan(c[k]) || inKnownPair[index] != knownPass || added[index])
                continue;
            auto it = excess.find(c[k]);
            if (it != excess.end() && it.value() > 0) {
                added[index] = true;
                --it.value();
            }
        }
    }
    QStringList runs;
    QString run;
    for (qsizetype k = 0; k < c.size(); ++k) {
        if (added[static_cast<size_t>(k)]) {
            run += c[k];
        } else if (!run.isEmpty()) {
            runs << std::exchange(run, QString());
        }
    }
    if (!run.isEmpty())
        runs << run;
    return runs;
}
}
