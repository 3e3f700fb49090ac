// List markers, the command-line guard and invented headings.
#include "core/text/Regex.h"
#include "layout/LayoutStructure.h"
#include "layout/LayoutWords.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const Regex& listMarker()
{
    static const Regex r(uR"(^[\t ]*(?:([-•*])|([0-9]{1,2})[.)])[\t ]+(?=\S))"_s);
    return r;
}

const Regex& tokenPattern()
{
    static const Regex r(uR"(\p{Han}|[[\p{L}\p{N}]&&[^\p{Han}]]+(?:['’][[\p{L}\p{N}]&&[^\p{Han}]]+)*)"_s);
    return r;
}

const Regex& flagArgument()
{
    static const Regex r(uR"(^--?[A-Za-z])"_s);
    return r;
}

const Regex& taskArgument()
{
    static const Regex r(uR"(^[a-z]+:[a-z])"_s);
    return r;
}

const Regex& assignmentArgument()
{
    static const Regex r(uR"(^[A-Za-z_][A-Za-z0-9_]*=\S+$)"_s);
    return r;
}

const Regex& fileArgument()
{
    static const Regex r(uR"(^[A-Za-z0-9_\-]*[A-Za-z][A-Za-z0-9_\-]*\.[A-Za-z][A-Za-z0-9]{0,4}$)"_s);
    return r;
}

bool isTrailingPunctuation(QChar c)
{
    static const QString set = u".,;:!?。，；：！？)\"'”’"_s;
    return set.contains(c);
}

QStringList pieces(const QString& line)
{
    QStringList out;
    for (const QString& p : line.split(u' ', Qt::SkipEmptyParts))
        out << p.split(u'\t', Qt::SkipEmptyParts);
    return out;
}

QStringList headingTokens(const QString& text)
{
    QStringList out;
    for (const auto& t : LayoutStructure::wordTokens(text))
        out << t.text.toLower().replace(u'’', u'\'');
    return out;
}
}

namespace LayoutIntent {
bool isLexiconVerb(const QString& word)
{
    return LayoutWords::englishVerbs().contains(word) || LayoutWords::frenchImperatives().contains(word);
}
}

namespace LayoutStructure {

std::optional<Marker> marker(const QString& line)
{
    const auto m = listMarker().firstMatch(line);
    if (!m)
        return std::nullopt;
    Marker out;
    out.bullet = m->groups[0].has_value();
    if (m->groups[1])
        out.number = m->captured(line, 2).toInt();
    out.length = m->range.length;
    return out;
}

QString bareToken(const QString& token)
{
    qsizetype e = token.size();
    while (e > 0 && isTrailingPunctuation(token.at(e - 1)))
        --e;
    return token.left(e);
}

bool isCommandArgument(const QString& token)
{
    const QString bare = bareToken(token);
    if (bare.isEmpty() || bare.contains(u"://"_s))
        return false;
    if (bare.indexOf(u'.') == 1)
        return false;
    if (flagArgument().contains(bare))
        return true;
    for (const QString& prefix : {u"./"_s, u"../"_s, u"~/"_s, u"/"_s}) {
        if (bare.startsWith(prefix))
            return true;
    }
    if (bare.contains(u'\\'))
        return true;
    if (bare.size() >= 2 && bare.at(0) == u'.' && bare.at(1).isLetter())
        return true;
    if (bare.contains(u'/')) {
        if (token.endsWith(u'/'))
            return true;
        const QStringList parts = bare.split(u'/', Qt::SkipEmptyParts);
        if (!parts.isEmpty() && fileArgument().contains(parts.last()))
            return true;
    }
    if (assignmentArgument().contains(bare) || bare.contains(u'_') || taskArgument().contains(bare)
        || fileArgument().contains(bare))
        return true;
    return LayoutWords::serviceTokens().contains(bare.toLower());
}

bool startsCommandLine(const QString& line, const QString& word)
{
    if (LayoutIntent::isLexiconVerb(word))
        return false;
    if (LayoutWords::proseLeadWords().contains(word) || LayoutWords::headingStopwords().contains(word)
        || LayoutWords::fileProseVerbs().contains(word))
        return false;
    const QStringList parts = pieces(line);
    if (parts.size() < 2)
        return false;
    const QString second = bareToken(parts[1]).toLower();
    if (LayoutWords::wordCommands().contains(word) && LayoutWords::cliSubcommands().contains(second)) {
        if (word == u"go"_s) {
            if (!LayoutWords::goSubcommands().contains(second))
                return isCommandArgument(parts[1]);
            if (LayoutWords::englishSubcommands().contains(second))
                return parts.size() == 2 || isCommandArgument(parts[2]);
            return true;
        }
        if (LayoutWords::phrasalSubcommands().contains(second))
            return parts.size() > 2 && isCommandArgument(parts[2]);
        return true;
    }
    return isCommandArgument(parts[1]);
}

bool inventedHeading(const QString& line, const QString& transcript)
{
    const QString trimmed = line.trimmed();
    if (marker(trimmed) || trimmed.isEmpty())
        return false;
    if (!(trimmed.endsWith(u':') || trimmed.endsWith(u'：')))
        return false;
    const QStringList tokens = headingTokens(trimmed);
    if (tokens.isEmpty() || tokens.size() > 8)
        return false;
    const QStringList spoken = headingTokens(transcript);
    const QSet<QString> said(spoken.begin(), spoken.end());
    for (const QString& t : tokens) {
        if (!LayoutWords::headingStopwords().contains(t) && said.contains(t))
            return false;
    }
    return true;
}

std::vector<WordToken> wordTokens(const QString& text)
{
    std::vector<WordToken> out;
    for (const auto& m : tokenPattern().allMatches(text))
        out.push_back({text.mid(m.range.start, m.range.length), m.range.start, m.range.length});
    return out;
}
}
