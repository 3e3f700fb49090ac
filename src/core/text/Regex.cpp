#include "core/text/Regex.h"

#include "core/text/IcuText.h"
#include "core/text/RegexError.h"

#include <atomic>
#include <unicode/regex.h>
#include <unicode/utypes.h>

namespace {
uint32_t icuFlags(Regex::Options options)
{
    uint32_t flags = 0;
    if (options & Regex::Option::CaseInsensitive)
        flags |= UREGEX_CASE_INSENSITIVE;
    if (options & Regex::Option::Multiline)
        flags |= UREGEX_MULTILINE;
    if (options & Regex::Option::DotAll)
        flags |= UREGEX_DOTALL;
    if (options & Regex::Option::Comments)
        flags |= UREGEX_COMMENTS;
    if (options & Regex::Option::UnicodeWordBoundaries)
        flags |= UREGEX_UWORD;
    return flags;
}

// A matcher of its own for one call, so a shared Regex needs no lock.
std::unique_ptr<icu::RegexMatcher> makeMatcher(const icu::RegexPattern& pattern, const icu::UnicodeString& input)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(input, status));
    if (U_FAILURE(status) || !matcher)
        throw RegexError(
            RegexError::Kind::matcherFailed,
            QStringLiteral("ICU could not make a matcher: %1").arg(QString::fromLatin1(u_errorName(status))));
    return matcher;
}

// Deletes the compiled pattern and keeps one spare matcher beside it. Making
// a matcher allocates its stack and frames, which costs more than most
// matches it serves (the rules try a pattern at hundreds of positions of one
// text), so a call borrows the spare and gives it back; a call that finds it
// taken (another thread holds it) makes one of its own. Living in the
// pattern's control block, the spare dies with the last copy of the Regex.
struct PatternOwner {
    std::unique_ptr<std::atomic<icu::RegexMatcher*>> spare = std::make_unique<std::atomic<icu::RegexMatcher*>>(nullptr);
    void operator()(const icu::RegexPattern* pattern) const
    {
        delete spare->exchange(nullptr);
        delete pattern;
    }
};

// A matcher over `input` for the length of one call.
class BorrowedMatcher {
public:
    BorrowedMatcher(const std::shared_ptr<const icu::RegexPattern>& compiled, const icu::UnicodeString& input)
    {
        const PatternOwner* owner = std::get_deleter<PatternOwner>(compiled);
        m_slot = owner ? owner->spare.get() : nullptr;
        icu::RegexMatcher* spare = m_slot ? m_slot->exchange(nullptr, std::memory_order_acquire) : nullptr;
        if (!spare) {
            m_matcher = makeMatcher(*compiled, input);
            return;
        }
        m_matcher.reset(spare);
        // As a new matcher: the whole input, bounds neither transparent nor
        // anchoring anywhere but at its ends.
        m_matcher->reset(input);
        m_matcher->useTransparentBounds(false);
        m_matcher->useAnchoringBounds(true);
    }
    ~BorrowedMatcher()
    {
        // A matcher that met an error may keep it: it is not lent again.
        if (!m_slot || m_failed)
            return;
        icu::RegexMatcher* empty = nullptr;
        if (m_slot->compare_exchange_strong(empty, m_matcher.get(), std::memory_order_release))
            m_matcher.release();
    }
    BorrowedMatcher(const BorrowedMatcher&) = delete;
    BorrowedMatcher& operator=(const BorrowedMatcher&) = delete;

    icu::RegexMatcher* operator->() const { return m_matcher.get(); }
    icu::RegexMatcher& operator*() const { return *m_matcher; }
    // Records the outcome of a call that reports one.
    void check(UErrorCode status) { m_failed = m_failed || U_FAILURE(status); }

private:
    std::atomic<icu::RegexMatcher*>* m_slot = nullptr;
    std::unique_ptr<icu::RegexMatcher> m_matcher;
    bool m_failed = false;
};

Regex::Match currentMatch(const icu::RegexMatcher& matcher)
{
    UErrorCode status = U_ZERO_ERROR;
    Regex::Match match;
    const int32_t start = matcher.start(status);
    match.range = {start, matcher.end(status) - start};
    const int32_t groups = matcher.groupCount();
    match.groups.reserve(groups);
    for (int32_t g = 1; g <= groups; ++g) {
        const int32_t s = matcher.start(g, status);
        if (s < 0)
            match.groups.emplace_back(std::nullopt);
        else
            match.groups.emplace_back(Regex::Range{s, matcher.end(g, status) - s});
    }
    return match;
}

QString replaced(const std::shared_ptr<const icu::RegexPattern>& pattern, const QString& text,
                 const QString& replacementTemplate, bool all)
{
    const auto input = IcuText::alias(text);
    BorrowedMatcher matcher(pattern, input);
    UErrorCode status = U_ZERO_ERROR;
    const auto replacement = IcuText::alias(replacementTemplate);
    const icu::UnicodeString result
        = all ? matcher->replaceAll(replacement, status) : matcher->replaceFirst(replacement, status);
    matcher.check(status);
    if (U_FAILURE(status))
        throw RegexError(RegexError::Kind::invalidTemplate,
                         QStringLiteral("Replacement template \"%1\" is invalid: %2")
                             .arg(replacementTemplate, QString::fromLatin1(u_errorName(status))));
    return IcuText::toQString(result);
}
}

QString Regex::Match::captured(const QString& subject, int group) const
{
    if (group == 0)
        return subject.mid(range.start, range.length);
    if (group < 0 || group > static_cast<int>(groups.size()) || !groups[group - 1])
        return {};
    return subject.mid(groups[group - 1]->start, groups[group - 1]->length);
}

Regex::Regex(const QString& pattern, Options options)
    : m_pattern(pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(IcuText::copy(pattern), icuFlags(options), parseError, status));
    if (U_FAILURE(status) || !compiled)
        throw RegexError(RegexError::Kind::invalidPattern,
                         QStringLiteral("Pattern \"%1\" does not compile (%2 at offset %3)")
                             .arg(pattern, QString::fromLatin1(u_errorName(status)))
                             .arg(parseError.offset));
    m_compiled = std::shared_ptr<const icu::RegexPattern>(compiled.release(), PatternOwner{});
}

Regex::~Regex() = default;
Regex::Regex(const Regex&) = default;
Regex& Regex::operator=(const Regex&) = default;

int Regex::captureCount() const
{
    const auto input = icu::UnicodeString();
    return makeMatcher(*m_compiled, input)->groupCount();
}

std::optional<Regex::Match> Regex::firstMatch(const QString& text, qsizetype from) const
{
    if (from < 0 || from > text.size())
        return std::nullopt;
    const auto input = IcuText::alias(text);
    BorrowedMatcher matcher(m_compiled, input);
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcher->find(static_cast<int64_t>(from), status);
    matcher.check(status);
    if (!found || U_FAILURE(status))
        return std::nullopt;
    return currentMatch(*matcher);
}

std::optional<Regex::Match> Regex::matchAt(const QString& text, qsizetype at) const
{
    if (at < 0 || at > text.size())
        return std::nullopt;
    const auto input = IcuText::alias(text);
    BorrowedMatcher matcher(m_compiled, input);
    UErrorCode status = U_ZERO_ERROR;
    matcher->region(static_cast<int64_t>(at), static_cast<int64_t>(text.size()), status);
    matcher->useTransparentBounds(true);
    matcher->useAnchoringBounds(false);
    matcher.check(status);
    if (U_FAILURE(status))
        return std::nullopt;
    const bool found = matcher->lookingAt(status);
    matcher.check(status);
    if (!found || U_FAILURE(status))
        return std::nullopt;
    return currentMatch(*matcher);
}

std::vector<Regex::Match> Regex::allMatches(const QString& text) const
{
    std::vector<Match> result;
    const auto input = IcuText::alias(text);
    BorrowedMatcher matcher(m_compiled, input);
    UErrorCode status = U_ZERO_ERROR;
    // find() without a start position steps past empty matches by itself.
    while (matcher->find(status) && U_SUCCESS(status))
        result.push_back(currentMatch(*matcher));
    matcher.check(status);
    return result;
}

bool Regex::contains(const QString& text) const
{
    const auto input = IcuText::alias(text);
    BorrowedMatcher matcher(m_compiled, input);
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcher->find(status);
    matcher.check(status);
    return found;
}

bool Regex::matches(const QString& text) const
{
    const auto input = IcuText::alias(text);
    BorrowedMatcher matcher(m_compiled, input);
    UErrorCode status = U_ZERO_ERROR;
    const bool result = matcher->matches(status);
    matcher.check(status);
    return U_SUCCESS(status) && result;
}

QString Regex::replace(const QString& text, const QString& replacementTemplate) const
{
    return replaced(m_compiled, text, replacementTemplate, true);
}

QString Regex::replaceFirst(const QString& text, const QString& replacementTemplate) const
{
    return replaced(m_compiled, text, replacementTemplate, false);
}

QStringList Regex::split(const QString& text) const
{
    QStringList pieces;
    qsizetype cursor = 0;
    for (const auto& match : allMatches(text)) {
        if (match.range.length == 0)
            continue;
        pieces << text.mid(cursor, match.range.start - cursor);
        cursor = match.range.end();
    }
    pieces << text.mid(cursor);
    return pieces;
}

QString Regex::escapedPattern(const QString& literal)
{
    // A backslash before any ASCII punctuation is a literal in ICU syntax;
    // letters, digits and everything outside ASCII stay as they are, because
    // "\" before a letter may start an escape such as \d.
    QString out;
    out.reserve(literal.size() * 2);
    for (const QChar c : literal) {
        const char16_t u = c.unicode();
        const bool punctuation = u < 0x80 && u > 0x20 && !c.isLetterOrNumber();
        if (punctuation)
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString Regex::escapedTemplate(const QString& literal)
{
    QString out;
    out.reserve(literal.size() + 4);
    for (const QChar c : literal) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('$'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}
