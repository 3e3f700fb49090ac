#include "learning/dictionary/ManualWords.h"

#include "learning/vocabulary/EffectiveVocabulary.h"

#include <vector>

namespace ManualWords {

namespace {

bool hasAngleBracket(QStringView text)
{
    return text.contains(u'<') || text.contains(u'>');
}

bool isLineBreak(char32_t scalar)
{
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}

// One line of the text, cut into its comma-separated segments with their
// own spacing. Lines are cut only at a line feed that is not the second
// half of a CR LF pair, exactly as the word reader does, so an edit finds
// the entries the page shows and nothing else.
using Line = QStringList;

std::vector<Line> cut(const QString& text)
{
    std::vector<Line> lines;
    QString segment;
    Line line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool lineFeed = c == u'\n' && !(i > 0 && text[i - 1] == u'\r');
        if (lineFeed) {
            line.append(segment);
            segment.clear();
            lines.push_back(line);
            line.clear();
        } else if (c == u',') {
            line.append(segment);
            segment.clear();
        } else {
            segment.append(c);
        }
    }
    line.append(segment);
    lines.push_back(line);
    return lines;
}

QString join(const std::vector<Line>& lines)
{
    QStringList joined;
    joined.reserve(qsizetype(lines.size()));
    for (const Line& line : lines)
        joined.append(line.join(u','));
    return joined.join(u'\n');
}

bool isCandidate(const QString& segment)
{
    const QString trimmed = segment.trimmed();
    return !trimmed.isEmpty() && !hasAngleBracket(trimmed);
}

bool matches(const QString& segment, const QString& wantedKey)
{
    return isCandidate(segment) && key(segment) == wantedKey;
}

// Drops the matching segments of the lines from `from` on; a line left
// blank by that goes entirely, a line that lost nothing keeps its bytes.
void removeMatches(std::vector<Line>& lines, const QString& wantedKey, std::size_t from, qsizetype firstSegment)
{
    std::vector<Line> kept(lines.begin(), lines.begin() + qsizetype(from));
    for (std::size_t index = from; index < lines.size(); ++index) {
        const Line& line = lines[index];
        Line remaining;
        bool lost = false;
        for (qsizetype s = 0; s < line.size(); ++s) {
            const bool eligible = index != from || s >= firstSegment;
            if (eligible && matches(line[s], wantedKey)) {
                lost = true;
                continue;
            }
            remaining.append(line[s]);
        }
        if (!lost) {
            kept.push_back(line);
            continue;
        }
        const QString rejoined = remaining.join(u',');
        const bool blank = std::all_of(rejoined.begin(), rejoined.end(),
                                       [](QChar c) { return c == u' ' || c == u'\t'; });
        if (!blank)
            kept.push_back(remaining);
    }
    lines = std::move(kept);
}

}

std::optional<QString> message(Problem problem)
{
    switch (problem) {
    case Problem::empty:
        return std::nullopt;
    case Problem::forbiddenCharacter:
        return forbiddenMessage;
    case Problem::tooLong:
        return tooLongMessage;
    case Problem::duplicate:
        return duplicateMessage;
    }
    return std::nullopt;
}

QString key(const QString& word)
{
    return EffectiveVocabulary::key(word);
}

QSet<QString> keys(const QString& dictionaryText)
{
    QSet<QString> result;
    for (const QString& word : EffectiveVocabulary::manualTerms(dictionaryText))
        result.insert(key(word));
    return result;
}

std::optional<Problem> validate(const QString& word, const QSet<QString>& existingManualKeys,
                                const std::optional<QString>& editingKey)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        return Problem::empty;
    // Scalars, not characters: a comma under a combining mark still splits
    // the saved text once the mark is edited away.
    for (const char32_t scalar : trimmed.toUcs4()) {
        if (scalar == U',' || scalar == U'<' || scalar == U'>' || isLineBreak(scalar))
            return Problem::forbiddenCharacter;
    }
    if (trimmed.size() > maximumUTF16)
        return Problem::tooLong;
    const QString wordKey = key(trimmed);
    if (editingKey && key(*editingKey) == wordKey)
        return std::nullopt;
    if (existingManualKeys.contains(wordKey))
        return Problem::duplicate;
    return std::nullopt;
}

bool isList(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r') || text.contains(u',');
}

DictionaryImport::Result list(const QString& text, const QStringList& existing)
{
    return DictionaryImport::merge(existing, text);
}

QStringList listDetails(const DictionaryImport::Result& result)
{
    return DictionaryImport::detailSentences(result);
}

QStringList listPreview(const DictionaryImport::Result& result)
{
    const qsizetype added = result.added.size();
    QStringList lines{added == 1 ? QStringLiteral("1 new word") : QStringLiteral("%1 new words").arg(added)};
    return lines + listDetails(result);
}

QStringList listSummary(const DictionaryImport::Result& result)
{
    const qsizetype added = result.added.size();
    QStringList lines{added == 1 ? QStringLiteral("Added 1 word.") : QStringLiteral("Added %1 words.").arg(added)};
    return lines + listDetails(result);
}

QString listAddTitle(qsizetype count)
{
    return count == 1 ? QStringLiteral("Add 1 word") : QStringLiteral("Add %1 words").arg(count);
}

QString addingList(const QStringList& words, const QString& text)
{
    if (words.isEmpty())
        return text;
    QString result = text;
    if (!result.isEmpty() && !result.endsWith(u'\n'))
        result += u'\n';
    return result + words.join(u'\n');
}

QString adding(const QString& word, const QString& text)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        return text;
    return addingList({trimmed}, text);
}

std::optional<QString> replacing(const QString& oldWord, const QString& newWord, const QString& text)
{
    const QString oldKey = key(oldWord);
    const QString replacement = newWord.trimmed();
    if (oldKey.isEmpty() || replacement.isEmpty())
        return std::nullopt;
    std::vector<Line> lines = cut(text);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        Line& line = lines[index];
        for (qsizetype s = 0; s < line.size(); ++s) {
            if (!matches(line[s], oldKey))
                continue;
            const QString& segment = line[s];
            qsizetype start = 0;
            while (start < segment.size() && segment[start].isSpace())
                ++start;
            qsizetype end = segment.size();
            while (end > start && segment[end - 1].isSpace())
                --end;
            if (segment.mid(start, end - start) == replacement)
                return text;
            line[s] = segment.left(start) + replacement + segment.mid(end);
            // Later copies of the old word go, so it cannot come back.
            removeMatches(lines, oldKey, index, s + 1);
            return join(lines);
        }
    }
    return std::nullopt;
}

QString removing(const QString& word, const QString& text)
{
    const QString wanted = key(word);
    if (wanted.isEmpty())
        return text;
    std::vector<Line> lines = cut(text);
    const bool found = std::any_of(lines.begin(), lines.end(), [&](const Line& line) {
        return std::any_of(line.begin(), line.end(), [&](const QString& s) { return matches(s, wanted); });
    });
    if (!found)
        return text;
    removeMatches(lines, wanted, 0, 0);
    return join(lines);
}

}
