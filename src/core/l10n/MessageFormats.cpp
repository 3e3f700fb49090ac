// The stateless building blocks of run-time message translation: reading the
// argument types of a printf-style format, turning an English format into an
// anchored recogniser, and checking a plural entry against its key.
#include "core/l10n/MessageResolver.h"

#include "core/error/AppError.h"

#include <QJsonValue>
#include <algorithm>
#include <array>

namespace {
// Group 1: optional position; group 2: the type. "%%" is a literal percent.
const Regex& specifierExpression()
{
    static const Regex expression(QStringLiteral(R"(%(?:(\d+)\$)?(@|lld|lf)|%%)"));
    return expression;
}

bool isLiteralPercent(const QString& format, const Regex::Match& match)
{
    return match.range.length == 2 && format.at(match.range.start + 1) == QLatin1Char('%');
}

MessageResolver::ArgumentKind argumentKindFor(const QString& type)
{
    if (type == QLatin1String("@"))
        return MessageResolver::ArgumentKind::text;
    if (type == QLatin1String("lf"))
        return MessageResolver::ArgumentKind::decimal;
    return MessageResolver::ArgumentKind::integer;
}

QString captureGroup(MessageResolver::Kind kind)
{
    switch (kind) {
    case MessageResolver::Kind::count:
        return QStringLiteral(R"((-?\d+))");
    case MessageResolver::Kind::measure:
        return QStringLiteral(R"((-?\d+(?:\.\d+)?))");
    case MessageResolver::Kind::code:
        return QStringLiteral(R"(([0-9A-Za-z][0-9A-Za-z.\-]*))");
    case MessageResolver::Kind::message:
    case MessageResolver::Kind::languageName:
    case MessageResolver::Kind::data:
        break;
    }
    return QStringLiteral("(.+?)");
}

struct KindRow {
    MessageResolver::Kind kind;
    const char* raw;
};
constexpr std::array<KindRow, 6> kindTable{{
    {MessageResolver::Kind::message, "message"},
    {MessageResolver::Kind::languageName, "languageName"},
    {MessageResolver::Kind::count, "count"},
    {MessageResolver::Kind::measure, "measure"},
    {MessageResolver::Kind::code, "code"},
    {MessageResolver::Kind::data, "data"},
}};
}

std::optional<MessageResolver::Kind> MessageResolver::kindFromRaw(const QString& raw)
{
    for (const auto& row : kindTable)
        if (raw == QLatin1String(row.raw))
            return row.kind;
    return std::nullopt;
}

QString MessageResolver::rawValue(Kind kind)
{
    for (const auto& row : kindTable)
        if (row.kind == kind)
            return QString::fromLatin1(row.raw);
    return {};
}

std::optional<std::vector<MessageResolver::ArgumentKind>> MessageResolver::argumentKinds(const QString& format)
{
    struct Positioned {
        qsizetype position;
        ArgumentKind kind;
    };
    std::vector<Positioned> found;
    qsizetype cursor = 0;
    qsizetype counter = 1;
    for (const auto& match : specifierExpression().allMatches(format)) {
        if (format.mid(cursor, match.range.start - cursor).contains(QLatin1Char('%')))
            return std::nullopt;
        cursor = match.range.end();
        if (isLiteralPercent(format, match))
            continue;
        qsizetype position = counter;
        if (match.groups[0]) {
            bool ok = false;
            const qsizetype explicitPosition = match.captured(format, 1).toLongLong(&ok);
            if (ok)
                position = explicitPosition;
        }
        found.push_back({position, argumentKindFor(match.captured(format, 2))});
        ++counter;
    }
    if (format.mid(cursor).contains(QLatin1Char('%')))
        return std::nullopt;

    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
    std::vector<ArgumentKind> result;
    result.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i].position != static_cast<qsizetype>(i + 1))
            return std::nullopt;
        result.push_back(found[i].kind);
    }
    return result;
}

std::optional<MessageResolver::Pattern> MessageResolver::pattern(const QString& key, const QString& english,
                                                                 const std::vector<Slot>& slotList)
{
    QString expression = QStringLiteral("^");
    QString prefix;
    bool prefixFixed = false;
    qsizetype literalLength = 0;
    std::size_t slotIndex = 0;
    qsizetype cursor = 0;

    for (const auto& match : specifierExpression().allMatches(english)) {
        QString literal = english.mid(cursor, match.range.start - cursor);
        if (literal.contains(QLatin1Char('%')))
            return std::nullopt;
        cursor = match.range.end();
        if (isLiteralPercent(english, match))
            literal += QLatin1Char('%');
        expression += Regex::escapedPattern(literal);
        literalLength += literal.size();
        if (!prefixFixed)
            prefix += literal;
        if (isLiteralPercent(english, match))
            continue;
        prefixFixed = true;
        // The position number plays no part: slot i is the i-th specifier.
        if (slotIndex == slotList.size())
            return std::nullopt;
        expression += captureGroup(slotList[slotIndex].kind);
        ++slotIndex;
    }

    const QString suffix = english.mid(cursor);
    if (suffix.contains(QLatin1Char('%')) || slotIndex != slotList.size() || slotList.empty())
        return std::nullopt;
    expression += Regex::escapedPattern(suffix);
    literalLength += suffix.size();
    expression += QLatin1Char('$');

    try {
        return Pattern{key, Regex(expression, Regex::Option::DotAll), slotList, prefix, suffix, literalLength};
    } catch (const AppError&) {
        return std::nullopt;
    }
}

bool MessageResolver::pluralEntryIsValid(const QJsonObject& entry, const std::vector<ArgumentKind>& expected)
{
    static const QString formatKey = QStringLiteral("NSStringLocalizedFormatKey");
    const QJsonValue format = entry.value(formatKey);
    if (!format.isString() || entry.size() != 2)
        return false;
    QString variable;
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (it.key() != formatKey)
            variable = it.key();
    if (format.toString() != QStringLiteral("%#@") + variable + QLatin1Char('@'))
        return false;

    const QJsonValue forms = entry.value(variable);
    if (!forms.isObject())
        return false;
    const QJsonObject map = forms.toObject();
    if (map.value(QStringLiteral("NSStringFormatSpecTypeKey")).toString() != QLatin1String("NSStringPluralRuleType")
        || map.value(QStringLiteral("NSStringFormatValueTypeKey")).toString() != QLatin1String("lld"))
        return false;

    static const QSet<QString> formNames{QStringLiteral("zero"), QStringLiteral("one"),  QStringLiteral("two"),
                                         QStringLiteral("few"),  QStringLiteral("many"), QStringLiteral("other")};
    int formCount = 0;
    bool hasOther = false;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.key().startsWith(QLatin1String("NS")))
            continue;
        if (!formNames.contains(it.key()) || !it.value().isString())
            return false;
        const auto types = argumentKinds(it.value().toString());
        if (!types || *types != expected)
            return false;
        ++formCount;
        hasOther = hasOther || it.key() == QLatin1String("other");
    }
    return formCount > 0 && hasOther;
}
