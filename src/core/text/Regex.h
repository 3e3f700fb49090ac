#pragma once
// The one regular-expression type of the product. Rules are written in ICU
// syntax and run on UTF-16 text, so every range reported here is in UTF-16
// code units, the same units as QString indices. A Regex is compiled once
// (construct it once, keep it as a static const where it is used) and may be
// shared between threads: calls borrow one spare matcher or make their own.
#include <QFlags>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <unicode/uversion.h>
#include <vector>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

class Regex {
public:
    enum class Option : unsigned {
        CaseInsensitive = 0x1,
        Multiline = 0x2, // "^" and "$" also match at line boundaries
        DotAll = 0x4, // "." also matches line terminators
        Comments = 0x8, // white space and #-comments in the pattern are ignored
        UnicodeWordBoundaries = 0x10,
    };
    Q_DECLARE_FLAGS(Options, Option)

    // A range in UTF-16 code units.
    struct Range {
        qsizetype start = 0;
        qsizetype length = 0;
        qsizetype end() const { return start + length; }
        bool operator==(const Range&) const = default;
    };

    struct Match {
        Range range;
        // One entry per capture group (group 1 first); absent when the group
        // took no part in the match.
        std::vector<std::optional<Range>> groups;
        // The text of the whole match (0) or of a group; empty when absent.
        QString captured(const QString& subject, int group = 0) const;
    };

    // Throws RegexError (invalidPattern) when the pattern does not compile.
    explicit Regex(const QString& pattern, Options options = {});
    ~Regex();
    Regex(const Regex&);
    Regex& operator=(const Regex&);

    const QString& pattern() const { return m_pattern; }
    int captureCount() const;

    // The first match at or after `from`.
    std::optional<Match> firstMatch(const QString& text, qsizetype from = 0) const;
    // A match that begins exactly at `at` (lookbehind still sees the text
    // before it; "^" does not match there unless it is the text's start).
    std::optional<Match> matchAt(const QString& text, qsizetype at) const;
    std::vector<Match> allMatches(const QString& text) const;
    // Whether some part of the text matches.
    bool contains(const QString& text) const;
    // Whether the whole text matches.
    bool matches(const QString& text) const;

    // Replaces every match (or the first) by the template, in which "$1"
    // names a group and "\" quotes the next character. A template naming a
    // group that does not exist throws RegexError (invalidTemplate).
    QString replace(const QString& text, const QString& replacementTemplate) const;
    QString replaceFirst(const QString& text, const QString& replacementTemplate) const;

    // The pieces between the matches, empty pieces included; empty matches
    // do not split.
    QStringList split(const QString& text) const;

    // A pattern that matches the literal text exactly.
    static QString escapedPattern(const QString& literal);
    // A template that inserts the literal text exactly.
    static QString escapedTemplate(const QString& literal);

private:
    QString m_pattern;
    std::shared_ptr<const icu::RegexPattern> m_compiled;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Regex::Options)
