#include "cleanup/rules/CleanupPolicy.h"

#include "cleanup/rules/LocalCleanup.h"
#include "core/text/Regex.h"
#include "layout/LayoutIntent.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/EnumerationCues.h"
#include "textrules/UnicodeScalars.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {
struct Patterns {
    Regex selfCorrection{
        uR"((?i)\b(?:actually|no[\s,，.!—–-]+wait|wait[\s,，.!—–-]+no|oh[\s,，]+no(?![\s,，]+(?:worries|problem|problems|prob|rush|need)\b)|or[\s,，]+rather|scratch\s+that|i\s+mean|i\s+meant|make\s+that|never\s*mind|correction)\b|\bsorry\s*[,，]|[,，]\s*sorry\b|不对|不對|改成|说错了|說錯了|我是说|我是說|[哦噢喔]不|[,，]\s*不是\s*[,，]|[,，]\s*no\s*[,，]|[.!?。！？]\s*no\s*[,，]|[,，。]\s*不\s*[,，]|\bnon[\s,，]+attends\b|\bpardon\s*[,，]|[,，]\s*pardon\b|\bje\s+veux\s+dire\b)"_s};
    Regex falseStartCompound{uR"((?i)\b(any|some|every)[\s,，]+\1(?:thing|one|body)\b)"_s};
    Regex greeting{
        uR"((?i)^\s*(?:(?:hi|hey|hello|dear|good\s+(?:morning|afternoon|evening))\b|你好|您好|嗨|哈喽|哈囉))"_s};
    Regex signOff{
        uR"((?i)(?:\b(?:thanks|thank\s+you|best|best\s+regards|regards|cheers|sincerely|talk\s+soon)\b[\s,.!]*\p{Lu}\p{L}*[.!]?|谢谢|謝謝|此致|祝好)\s*$)"_s};
    Regex spelledAddress{uR"((?i)(?<![\p{L}])(at|@)\s+\S+\s+(dot|点|點)\s+\S+)"_s};
    Regex ambiguousWorkTic{uR"((?i)\b(?:like|oh|ah)\b)"_s};
    Regex meaningfulLikePrefix{uR"((?i)\b(?:i|you|we|they|he|she|would)\s+$)"_s};
    Regex comparisonLikePrefix{
        uR"((?i)\b(?:looks?|looked|sounds?|sounded|feels?|felt|seems?|seemed|tastes?|tasted|smells?|smelled)\s+$)"_s};
    Regex meaningfulLikeObject{
        uR"((?i)^\s+(?:(?:a|an|the|this|that|these|those|it|them|him|her|my|your|our|their|his|its)\b|[a-z]+ing\b))"_s};
    Regex reassurance{uR"((?i)^\s*[,，]?\s*no\s+(?:worries|problems?|prob|rush|need)\b)"_s};
};

const Patterns& patterns()
{
    static const Patterns instance;
    return instance;
}

QString prose(const QString& text)
{
    return DictationPunctuation::proseWithoutLiterals(text);
}

bool isTerminator(QChar c)
{
    return QStringView(u".!?。！？").contains(c);
}

qsizetype ideographCount(const QString& text)
{
    qsizetype n = 0;
    for (const uint scalar : text.toUcs4())
        n += UnicodeScalars::isIdeographic(scalar) ? 1 : 0;
    return n;
}

// Pieces separated by white space.
qsizetype whitespaceWords(const QString& text)
{
    qsizetype words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++words;
        }
    }
    return words;
}

}

namespace CleanupPolicy {

bool hasSelfCorrection(const QString& text)
{
    return patterns().selfCorrection.contains(prose(text));
}

bool hasFalseStartCompound(const QString& text)
{
    return patterns().falseStartCompound.contains(prose(text));
}

bool looksLikeLetter(const QString& text, AppCategory appCategory)
{
    const QString p = prose(text).trimmed();
    const bool greeting = patterns().greeting.contains(p);
    const bool signOff = patterns().signOff.contains(p);
    if (appCategory == AppCategory::email)
        return greeting || signOff;
    qsizetype sentences = 0;
    QString piece;
    const auto count = [&] {
        if (!piece.trimmed().isEmpty())
            ++sentences;
        piece.clear();
    };
    for (const QChar c : p) {
        if (isTerminator(c))
            count();
        else
            piece += c;
    }
    count();
    return signOff || (greeting && sentences >= 2);
}

bool hasWorkTicToReview(const QString& text)
{
    const Patterns& r = patterns();
    const QString p = prose(text);
    const auto matches = r.ambiguousWorkTic.allMatches(p);
    const auto likes = std::count_if(matches.begin(), matches.end(),
                                     [&](const Regex::Match& m) { return m.captured(p).toLower() == u"like"; });
    if (likes >= 2)
        return true;
    for (const auto& m : matches) {
        const QString word = m.captured(p).toLower();
        const QString before = p.left(m.range.start);
        const QString after = p.mid(m.range.end());
        if (word == u"like") {
            QStringView rest(after);
            while (!rest.isEmpty() && (rest.front() == u' ' || rest.front() == u'\t'))
                rest = rest.mid(1);
            const bool punctuated = !rest.isEmpty() && QStringView(u",，;；").contains(rest.front());
            const bool comparison = r.comparisonLikePrefix.contains(before);
            if (r.meaningfulLikePrefix.contains(before)) {
                if (punctuated)
                    return true;
                if (r.meaningfulLikeObject.contains(after) || comparison)
                    continue;
                return true;
            }
            if (punctuated || !comparison)
                return true;
        } else if (word == u"oh") {
            if (!r.reassurance.contains(after))
                return true;
        } else {
            return true;
        }
    }
    return false;
}

double tokenEstimate(const QString& text)
{
    const QString p = prose(text);
    const QList<uint> scalars = p.toUcs4();
    qsizetype ideographs = 0;
    qsizetype words = 0;
    bool inWord = false;
    for (const uint s : scalars) {
        if (UnicodeScalars::isIdeographic(s)) {
            ++ideographs;
            inWord = false;
            continue;
        }
        const bool wordChar = QChar::isLetterOrNumber(s) || s == u'\'' || s == u'’';
        if (wordChar && !inWord)
            ++words;
        inWord = wordChar;
    }
    return static_cast<double>(ideographs) / 1.5 + static_cast<double>(words);
}

Decision decide(const QString& raw, bool cjkSpacing, bool spokenCommands)
{
    static const QStringList commands{u"new line"_s, u"new paragraph"_s, u"question mark"_s, u"exclamation mark"_s,
                                      u"换行"_s,     u"下一段"_s,        u"新段落"_s,        u"句号"_s,
                                      u"问号"_s,     u"感叹号"_s,        u"逗号"_s};
    const QString t = raw.trimmed();
    if (t.isEmpty())
        return {false, u"empty"_s};
    const QString p = prose(t);
    if (EnumerationCues::hasExplicitEnumeration(t))
        return {true, u"explicit list"_s};
    if (LocalCleanup::light(t, cjkSpacing, true, false, std::nullopt) != LocalCleanup::presentation(t, cjkSpacing))
        return {true, u"fillers or repeats"_s};
    if (LocalCleanup::hasAdjacentRepeat(t) || LocalCleanup::hasIMeanMarker(t))
        return {true, u"fillers or repeats"_s};
    if (spokenCommands) {
        const QString lower = t.toLower();
        if (std::any_of(commands.begin(), commands.end(), [&](const QString& c) { return lower.contains(c); }))
            return {true, u"spoken command"_s};
    }
    if (patterns().spelledAddress.contains(t))
        return {true, u"spelled address"_s};
    const bool terminated = std::any_of(p.begin(), p.end(), isTerminator);
    const qsizetype words = whitespaceWords(p);
    const qsizetype ideographs = ideographCount(p);
    if (!terminated && (ideographs + words > 8 || ideographs > 3))
        return {true, u"no sentence punctuation"_s};
    QString piece;
    bool longPassage = false;
    const auto check = [&] {
        if (ideographCount(piece) > 48 || whitespaceWords(piece) > 40)
            longPassage = true;
        piece.clear();
    };
    for (const QChar c : p) {
        if (isTerminator(c) || c == u'\n')
            check();
        else
            piece += c;
    }
    check();
    if (longPassage)
        return {true, u"long unpunctuated passage"_s};
    return {false, u"already clean"_s};
}

Decision decideForRewrite(const QString& raw, bool cjkSpacing, bool spokenCommands, AppCategory appCategory)
{
    const Decision d = decide(raw, cjkSpacing, spokenCommands);
    if (d.needsModel)
        return d;
    if (d.reason == u"empty")
        return {false, u"empty"_s};
    if (hasWorkTicToReview(raw))
        return {true, u"work-dictation tic"_s};
    if (EnumerationCues::hasSpokenEnumeration(raw))
        return {true, u"spoken enumeration"_s};
    const QString p = prose(raw);
    if (patterns().selfCorrection.contains(p))
        return {true, u"self-correction"_s};
    if (patterns().falseStartCompound.contains(p))
        return {true, u"false start"_s};
    if (looksLikeLetter(raw, appCategory))
        return {true, u"email or letter"_s};
    // Only a literal target (code, a terminal) skips the layout analysis:
    // its text is typed as said, never laid out.
    if (!AppCategories::isLiteral(appCategory) && LayoutIntent::analyze(raw).routesShortMessage())
        return {true, u"layout intent"_s};
    return d;
}
}
