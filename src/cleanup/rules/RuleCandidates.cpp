#include "cleanup/rules/RuleCandidates.h"

#include "textrules/CandidateMatches.h"

#include <algorithm>
#include <optional>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace {
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiWordCharacter(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_';
}

// Where a repeat may begin in ASCII text: at the start of a letter run
// that a word boundary precedes and that comes again, in any case, within
// the next `reach` runs. Absent for other text.
std::optional<std::vector<qsizetype>> asciiRepeatStarts(const QString& text, size_t reach)
{
    const auto letterRuns = CandidateMatches::asciiLetterRuns(text);
    if (!letterRuns)
        return std::nullopt;
    const std::vector<CandidateMatches::WordRun>& runs = *letterRuns;
    std::vector<qsizetype> starts;
    const QStringView view(text);
    for (size_t i = 0; i < runs.size(); ++i) {
        const CandidateMatches::WordRun& run = runs[i];
        if (run.start > 0 && isAsciiWordCharacter(text[run.start - 1]))
            continue;
        const QStringView word = view.mid(run.start, run.length);
        for (size_t j = i + 1; j < runs.size() && j <= i + reach; ++j) {
            if (runs[j].length == run.length
                && view.mid(runs[j].start, runs[j].length).compare(word, Qt::CaseInsensitive) == 0) {
                starts.push_back(run.start);
                break;
            }
        }
    }
    return starts;
}

// A run of letters in full case folding, as the engine compares a
// back-reference that ignores case; absent if ICU refuses it.
std::optional<QString> folded(QStringView run)
{
    // A full folding is at most three code units for one.
    QString out(run.size() * 3, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                         reinterpret_cast<const UChar*>(run.data()), static_cast<int32_t>(run.size()),
                                         U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    out.truncate(length);
    return out;
}

// The same for text outside ASCII, where case folding may make words of
// different spelling equal: a run of letters that no letter or digit
// precedes, followed within eight runs by a run equal in full case folding
// (the repeat's first word is a whole run, a separator or the group's end
// right after it). A run next to a character Qt does not know yet, which
// the engine may take for a letter, is compared with every run.
std::vector<qsizetype> anyRepeatStarts(const QString& text, size_t reach)
{
    struct Run {
        qsizetype start;
        qsizetype length;
        bool ascii;
        bool boundary;
        bool unsure = false;
        std::optional<QString> folding{};
        bool foldingMade = false;
    };
    const auto scalarAt = [&](qsizetype i, qsizetype& width) -> char32_t {
        width = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            width = 2;
            return QChar::surrogateToUcs4(text[i], text[i + 1]);
        }
        return text[i].unicode();
    };
    std::vector<Run> runs;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype width = 1;
        if (!QChar::isLetter(scalarAt(i, width))) {
            i += width;
            continue;
        }
        Run run{i, 0, true, i == 0 || !(text[i - 1].isLetter() || text[i - 1].isDigit())};
        const auto unassigned = [](char32_t scalar) { return QChar::category(scalar) == QChar::Other_NotAssigned; };
        if (i > 0 && (unassigned(text[i - 1].unicode()) || text[i - 1].isSurrogate()))
            run.unsure = true;
        while (i < text.size()) {
            const char32_t scalar = scalarAt(i, width);
            if (!QChar::isLetter(scalar)) {
                run.unsure = run.unsure || unassigned(scalar) || QChar::isSurrogate(scalar);
                break;
            }
            run.ascii = run.ascii && scalar < 0x80;
            i += width;
        }
        run.length = i - run.start;
        runs.push_back(run);
    }
    // A character Qt does not know may be a letter to the engine and join
    // runs into one word: the reach then stays the widest any rule needs.
    if (std::any_of(runs.begin(), runs.end(), [](const Run& run) { return run.unsure; }))
        reach = std::max(reach, RuleCandidates::phraseRepeatReach);
    const QStringView view(text);
    const auto foldingOf = [&](Run& run) -> const std::optional<QString>& {
        if (!run.foldingMade) {
            run.folding = folded(view.mid(run.start, run.length));
            run.foldingMade = true;
        }
        return run.folding;
    };
    const auto mayEqual = [&](Run& a, Run& b) {
        if (a.ascii && b.ascii)
            return a.length == b.length
                && view.mid(a.start, a.length).compare(view.mid(b.start, b.length), Qt::CaseInsensitive) == 0;
        if (a.unsure || b.unsure)
            return true;
        const auto& x = foldingOf(a);
        const auto& y = foldingOf(b);
        return !x || !y || *x == *y;
    };
    std::vector<qsizetype> starts;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (!runs[i].boundary)
            continue;
        for (size_t j = i + 1; j < runs.size() && j <= i + reach; ++j) {
            if (mayEqual(runs[i], runs[j])) {
                starts.push_back(runs[i].start);
                break;
            }
        }
    }
    return starts;
}

}

namespace RuleCandidates {

std::vector<qsizetype> repeatStarts(const QString& text, size_t reach)
{
    auto starts = asciiRepeatStarts(text, reach);
    return starts ? std::move(*starts) : anyRepeatStarts(text, reach);
}

std::vector<qsizetype> fillerSoundStarts(const QString& text)
{
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        // The letters each sound may have second: "um", "uh", "uuh", "uhm";
        // "er", "eer"; "hmm"; "mm"; "ah". The rule ignores no case.
        QStringView seconds;
        switch (text[i].unicode()) {
        case u'U':
        case u'u':
            seconds = u"umh";
            break;
        case u'E':
        case u'e':
            seconds = u"er";
            break;
        case u'H':
        case u'h':
        case u'M':
        case u'm':
            seconds = u"m";
            break;
        case u'A':
        case u'a':
            seconds = u"h";
            break;
        default:
            continue;
        }
        if (std::find(seconds.begin(), seconds.end(), text[i + 1]) == seconds.end())
            continue;
        // No letter, number, apostrophe or hyphen may stand before a sound;
        // only ASCII is ruled out here, anything else is left to the rule.
        if (i > 0) {
            const QChar before = text[i - 1];
            if (isAsciiWordCharacter(before) && before != u'_')
                continue;
            if (before == u'\'' || before == u'’' || before == u'-')
                continue;
        }
        starts.push_back(i);
    }
    return starts;
}
}
