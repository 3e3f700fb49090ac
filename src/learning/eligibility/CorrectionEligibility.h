#pragma once
// Whether a user's hand correction of dictated text is a term worth learning
// (a name, a product word, a spelling) or an ordinary edit. Pure functions
// over strings; the word tables are built once on first use. Character
// offsets count grapheme clusters.
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace CorrectionEligibility {

// The caller's spell check: true when the word is known.
using KnownWord = std::function<bool(const QString&)>;

enum class Reason {
    unchanged,
    continuation,
    multiEdit,
    punctuationOnly,
    spacingOnly,
    number,
    date,
    negation,
    literal,
    cjk,
    translation,
    notSimilar,
    pronoun,
    sentenceStart,
    commonWordCase,
    commonWord,
    notATerm,
    invalidTerm,
    rewrite,
    knownWord,
    boundary,
    cjkSpan,
    wordAdded,
    wordRemoved,
    ambiguousJoin,
    multiWord,
    inflection,
    halfTyped,
};
inline constexpr int reasonCount = 28;
// The kebab-case word callers log ("multi-edit").
QString rawValue(Reason reason);
std::optional<Reason> reasonFromRaw(const QString& raw);

// Either the term to learn (NFC, trimmed) or why not.
struct Verdict {
    std::optional<QString> term;
    Reason reason = Reason::unchanged;

    static Verdict eligible(const QString& term) { return {term, Reason::unchanged}; }
    static Verdict rejected(Reason reason) { return {std::nullopt, reason}; }
    bool isEligible() const { return term.has_value(); }
    bool operator==(const Verdict& other) const
    {
        return term == other.term && (term.has_value() || reason == other.reason);
    }
};

struct Region {
    int start = 0; // character offset in the original
    QString old;
    QString revised; // the region's new text
    bool continuation = false;
    bool operator==(const Region&) const = default;
};

inline constexpr int maximumTermUTF16 = 64;

// Text helpers.
std::optional<Region> changedRegion(const QString& original, const QString& revised);
QStringList tokens(const QString& text);
bool isWordCharacter(const QStringList& characters, qsizetype index);
bool isWordCharacter(const std::vector<QStringView>& characters, qsizetype index);
bool isCJK(QStringView character);
QString folded(const QString& text);
int levenshtein(const QStringList& a, const QStringList& b);
int levenshtein(const QString& a, const QString& b); // over the characters of both
QString trimmedToWords(const QString& text);
QString alphanumerics(const QString& text);

// Term validity: the composed, trimmed term, or nothing.
std::optional<QString> isValidTerm(const QString& text);

// Predicates.
enum class Script { none, latin, cyrillic, greek, arabic, hebrew, cjk, other };
bool isLiteral(const QString& text);
QStringList digitRuns(const QString& text);
bool changesNumbers(const QString& a, const QString& b);
bool mentionsDate(const QString& text);
bool chineseDateOverlaps(const QString& text, int start, int length);
QStringList negations(const QString& text);
Script script(const QString& text);
bool isTranslationPair(const QString& a, const QString& b);
bool hasInternalCapital(const QString& text);
bool isCamelCase(const QString& text);
bool mixesLettersAndDigits(const QString& text);
bool isAcronym(const QString& text);
bool looksLikeClassicTerm(const QString& text);
bool isCommonWord(const QString& word);

// Names, joins and endings.
bool joinIsAmbiguous(const QString& old, const QString& revised, const KnownWord& knownWord);
bool joinKeepsOriginalWord(const QString& old, const QString& revised);
struct Ending {
    QString stem;
    QString ending;
};
Ending splitEnding(const QString& word);
QString withoutPossessive(const QString& word);
bool hasElision(const QString& word);
bool endingIsAmbiguous(const QString& old, const QString& revised, const QString& oldWord, const QString& oldEnding,
                       const QString& newWord, const QString& newEnding);
bool isNameShaped(const QString& word);
bool similarNames(const QString& a, const QString& b);
QSet<QChar> firstSounds(const QString& word);
bool isPinyin(const QString& text);
bool capitalMarksName(const QString& text, int offset);
bool startsSentence(const QString& text, int offset);
bool isProperSubsequence(const QStringList& a, const QStringList& b);

// The classifiers: a re-typed word, and a hand correction seen while
// watching the field (learned without asking, so stricter).
Verdict classify(const QString& original, const QString& revised);
Verdict classifyAutoAdd(const QString& original, const QString& revised, const KnownWord& knownWord);

}
