#include "cleanup/pipeline/SectionJoining.h"

#include "core/text/Regex.h"

namespace LongTextProcessing {

namespace {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QStringView trailingSpace(const QString& text)
{
    qsizetype at = text.size();
    while (at > 0 && text.at(at - 1).isSpace())
        --at;
    return QStringView(text).mid(at);
}

QStringView leadingSpace(const QString& text)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    return QStringView(text).left(at);
}

bool holdsLineBreak(QStringView text)
{
    return std::any_of(text.begin(), text.end(), isLineBreak);
}

void chopTrailingSpace(QString& text)
{
    text.chop(trailingSpace(text).size());
}

QStringView withoutLeadingSpace(const QString& text)
{
    return QStringView(text).mid(leadingSpace(text).size());
}

const Regex& numberedItem()
{
    static const Regex pattern(QStringLiteral("^\\s*([0-9]{1,6})[.)\u3001][ \\t]+"));
    return pattern;
}

}

bool startsBullet(const QString& text)
{
    const QStringView rest = withoutLeadingSpace(text);
    if (rest.size() < 2)
        return false;
    const QChar mark = rest.at(0);
    const bool bullet = mark == QLatin1Char('-') || mark == QChar(0x2022) || mark == QLatin1Char('*');
    return bullet && (rest.at(1) == QLatin1Char(' ') || rest.at(1) == QLatin1Char('\t'));
}

std::optional<int> leadingItemNumber(const QString& line)
{
    const auto match = numberedItem().matchAt(line, 0);
    if (!match)
        return std::nullopt;
    return match->captured(line, 1).toInt();
}

bool continuesNumberedList(const QString& previous, const QString& next)
{
    const auto number = leadingItemNumber(next);
    if (!number)
        return false;
    QStringList lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < previous.size(); ++i) {
        if (isLineBreak(previous.at(i))) {
            lines.append(previous.mid(from, i - from));
            from = i + 1;
        }
    }
    lines.append(previous.mid(from));
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (const auto item = leadingItemNumber(*it))
            return *item == *number - 1;
    return false;
}

bool startsParagraph(int index, const QStringList& pieces)
{
    if (index < 1 || index >= pieces.size())
        return false;
    return holdsLineBreak(trailingSpace(pieces.at(index - 1))) || holdsLineBreak(leadingSpace(pieces.at(index)));
}

QString join(const QStringList& outputs, const QStringList& pieces, const QSet<int>& accepted)
{
    Q_ASSERT(pieces.size() >= outputs.size());
    if (outputs.isEmpty())
        return QString();
    if (outputs.size() == 1)
        return outputs.front();
    QString result = outputs.front();
    for (int i = 1; i < outputs.size(); ++i) {
        const QString& before = pieces.at(i - 1);
        const QString separator = trailingSpace(before).toString() + leadingSpace(pieces.at(i)).toString();
        const bool endsSentence = !before.isEmpty() && QStringView(u".!?\u3002\uFF01\uFF1F").contains(before.back());
        const bool newBullet = startsBullet(outputs.at(i)) && !startsBullet(pieces.at(i));
        const bool numberedNext = accepted.contains(i - 1) && continuesNumberedList(outputs.at(i - 1), outputs.at(i));
        if (accepted.contains(i) && (newBullet || numberedNext) && !holdsLineBreak(separator)
            && (!separator.isEmpty() || endsSentence)) {
            chopTrailingSpace(result);
            result += QLatin1Char('\n');
            result += withoutLeadingSpace(outputs.at(i));
        } else if (!separator.isEmpty()) {
            chopTrailingSpace(result);
            result += separator;
            result += withoutLeadingSpace(outputs.at(i));
        } else {
            result += outputs.at(i);
        }
    }
    return result;
}

}
