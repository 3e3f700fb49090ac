#include "learning/dictionary/RuleLines.h"

#include "product/Replacements.h"

#include <QUuid>

namespace RuleLines {

namespace {

bool breaksLine(const QString& side)
{
    for (const char32_t scalar : side.toUcs4()) {
        const bool lineBreak
            = (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
        if (lineBreak || scalar == U'<' || scalar == U'>')
            return true;
    }
    return false;
}

// The rule of one line read alone, as the rule reader reads it.
std::optional<Replacement> ruleOf(const QString& line)
{
    const QList<Replacement> parsed = Replacements::parse(line);
    if (parsed.isEmpty())
        return std::nullopt;
    return parsed.first();
}

bool lineHasKey(const QString& line, const QString& spokenKey)
{
    const std::optional<Replacement> rule = ruleOf(line);
    return rule && key(rule->spoken) == spokenKey;
}

QString appendingLine(const QString& text, const QString& line)
{
    QString result = text;
    if (!result.isEmpty() && !result.endsWith(u'\n'))
        result += u'\n';
    return result + line;
}

}

std::optional<QString> message(Problem problem)
{
    switch (problem) {
    case Problem::empty:
        return std::nullopt;
    case Problem::spokenForbidden:
    case Problem::roundTrip:
        return spokenForbiddenMessage;
    case Problem::writtenForbidden:
        return writtenForbiddenMessage;
    case Problem::tooLong:
        return tooLongMessage;
    case Problem::duplicateSpoken:
        return duplicateMessage;
    }
    return std::nullopt;
}

QString key(const QString& spoken)
{
    return spoken.toLower();
}

QList<Replacement> rules(const QString& text)
{
    return Replacements::parse(text);
}

QString line(const Replacement& rule)
{
    return rule.spoken + QStringLiteral(" => ") + rule.written;
}

std::optional<Problem> validate(const QString& spoken, const QString& written, const QList<Replacement>& existing,
                                const std::optional<QString>& editingKey)
{
    const QString phrase = spoken.trimmed();
    const QString form = written.trimmed();
    if (phrase.isEmpty() || form.isEmpty())
        return Problem::empty;
    if (phrase.contains(QStringLiteral("=>")))
        return Problem::spokenForbidden;
    if (phrase.startsWith(u'#') || breaksLine(phrase))
        return Problem::spokenForbidden;
    if (breaksLine(form))
        return Problem::writtenForbidden;
    if (phrase.size() > maximumUTF16 || form.size() > maximumUTF16)
        return Problem::tooLong;
    const QString phraseKey = key(phrase);
    if (!(editingKey && *editingKey == phraseKey)) {
        for (const Replacement& rule : existing) {
            if (key(rule.spoken) == phraseKey)
                return Problem::duplicateSpoken;
        }
    }
    // A phrase the reader would split elsewhere (an "=" before a "→", say)
    // would save a different rule than the one shown.
    const Replacement rule{QUuid::createUuid().toString(QUuid::WithoutBraces), phrase, form};
    const QList<Replacement> back = Replacements::parse(line(rule));
    if (back.size() != 1 || back.first().spoken != phrase || back.first().written != form)
        return Problem::roundTrip;
    return std::nullopt;
}

QString adding(const Replacement& rule, const QString& text)
{
    return appendingLine(text, line(rule));
}

std::optional<QString> replacing(const QString& spokenKey, const Replacement& rule, const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const std::optional<Replacement> current = ruleOf(lines[index]);
        if (!current || key(current->spoken) != spokenKey)
            continue;
        if (current->spoken == rule.spoken && current->written == rule.written)
            return text;
        lines[index] = line(rule);
        // Shadowed duplicates of the old phrase go, so the edit cannot be
        // undone by a line the reader used to ignore.
        for (qsizetype later = lines.size() - 1; later > index; --later) {
            if (lineHasKey(lines[later], spokenKey))
                lines.removeAt(later);
        }
        return lines.join(u'\n');
    }
    return std::nullopt;
}

QString removing(const QString& spokenKey, const QString& text)
{
    QStringList lines = text.split(u'\n');
    const qsizetype before = lines.size();
    lines.removeIf([&](const QString& line) { return lineHasKey(line, spokenKey); });
    if (lines.size() == before)
        return text;
    return lines.join(u'\n');
}

}
