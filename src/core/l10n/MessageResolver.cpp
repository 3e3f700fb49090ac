#include "core/l10n/MessageResolver.h"

#include "core/text/IcuText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <algorithm>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/plurrule.h>

namespace {
// Notes the dictation controller appends to a failure text; the head in
// front of them is resolved on its own.
const QString savedRecordingNote = QStringLiteral("Your recording is saved — press Retry.");
const QString savedNote = QStringLiteral("Your recording is saved.");

// Translation files are small and trusted (compiled in), but the resolver is
// also pointed at folders by fixtures: anything larger than this is ignored.
constexpr qint64 maximumTableBytes = 4 * 1024 * 1024;

QJsonObject readObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumTableBytes)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? document.object() : QJsonObject();
}

std::unique_ptr<MessageResolver::Bundle> readBundle(const QString& path, const QString& table)
{
    auto bundle = std::make_unique<MessageResolver::Bundle>();
    bundle->path = path;
    const QJsonObject strings = readObject(path + QLatin1Char('/') + table + QStringLiteral(".json"));
    for (auto it = strings.begin(); it != strings.end(); ++it)
        if (it.value().isString())
            bundle->strings.insert(it.key(), it.value().toString());
    const QJsonObject plurals = readObject(path + QLatin1Char('/') + table + QStringLiteral(".plurals.json"));
    for (auto it = plurals.begin(); it != plurals.end(); ++it)
        if (it.value().isObject())
            bundle->plurals.insert(it.key(), it.value().toObject());
    return bundle;
}

bool isFolder(const QString& path)
{
    return QFileInfo(path).isDir();
}

std::unique_ptr<icu::PluralRules> pluralRules(const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(locale, status));
    return U_SUCCESS(status) ? std::move(rules) : nullptr;
}

QString decimalSeparator(const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(locale, status);
    if (U_FAILURE(status))
        return QStringLiteral(".");
    return IcuText::toQString(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
}

const Regex& specifierExpression()
{
    static const Regex expression(QStringLiteral(R"(%(?:(\d+)\$)?(@|lld|lf)|%%)"));
    return expression;
}

QString render(const std::variant<QString, qint64, double>& argument, const QString& type, const QString& separator)
{
    if (const auto* text = std::get_if<QString>(&argument))
        return *text;
    if (const auto* integer = std::get_if<qint64>(&argument))
        return type == QLatin1String("lf")
            ? QString::number(static_cast<double>(*integer), 'f', 6).replace(QLatin1Char('.'), separator)
            : QString::number(*integer);
    const double value = std::get<double>(argument);
    if (type == QLatin1String("lld"))
        return QString::number(static_cast<qint64>(value));
    // printf's %lf: six decimals, the locale's decimal separator.
    return QString::number(value, 'f', 6).replace(QLatin1Char('.'), separator);
}

std::vector<MessageResolver::Slot> readSlots(const QJsonArray& descriptions)
{
    std::vector<MessageResolver::Slot> slotList;
    slotList.reserve(descriptions.size());
    for (const QJsonValue& value : descriptions) {
        const QJsonObject description = value.toObject();
        MessageResolver::Slot slot;
        slot.kind = MessageResolver::kindFromRaw(description.value(QStringLiteral("kind")).toString())
                        .value_or(MessageResolver::Kind::data);
        const QJsonValue allowed = description.value(QStringLiteral("allowed"));
        if (allowed.isArray()) {
            QSet<QString> keys;
            bool allStrings = true;
            for (const QJsonValue& key : allowed.toArray()) {
                allStrings = allStrings && key.isString();
                keys.insert(key.toString());
            }
            if (allStrings)
                slot.allowed = keys;
        }
        const QJsonValue any = description.value(QStringLiteral("any"));
        slot.any = any.isBool() && any.toBool();
        slotList.push_back(std::move(slot));
    }
    return slotList;
}
}

MessageResolver::MessageResolver(const QString& resourcesRoot, const QString& language, const QString& table)
    : m_language(language)
    , m_identity(language == QLatin1String("en"))
    , m_locale(std::make_unique<icu::Locale>())
{
    UErrorCode status = U_ZERO_ERROR;
    *m_locale = icu::Locale::forLanguageTag(language.toStdString(), status);
    if (U_FAILURE(status))
        *m_locale = icu::Locale(language.toLatin1().constData());
    m_plurals = pluralRules(*m_locale);
    m_englishPlurals = pluralRules(icu::Locale::getEnglish());
    m_decimalSeparator = decimalSeparator(*m_locale);

    const QString englishFolder = resourcesRoot + QStringLiteral("/en");
    m_english = readBundle(isFolder(englishFolder) ? englishFolder : resourcesRoot, table);
    const QString targetFolder = resourcesRoot + QLatin1Char('/') + language;
    if (!language.isEmpty() && isFolder(targetFolder) && targetFolder != m_english->path) {
        m_ownTarget = readBundle(targetFolder, table);
        m_target = m_ownTarget.get();
    } else {
        m_target = m_english.get();
    }

    const QJsonObject description = readObject(resourcesRoot + QStringLiteral("/L10nMessages.json"));
    const QJsonObject slotTable = description.value(QStringLiteral("slots")).toObject();
    const QJsonObject variants = description.value(QStringLiteral("patterns")).toObject();
    for (const QJsonValue& name : description.value(QStringLiteral("languageNames")).toArray())
        if (name.isString())
            m_languageNames.insert(name.toString());
    const QJsonObject codes = description.value(QStringLiteral("languageCodes")).toObject();
    for (auto it = codes.begin(); it != codes.end(); ++it)
        if (it.value().isString())
            m_languageCodes.insert(it.key(), it.value().toString());

    for (auto it = m_english->strings.cbegin(); it != m_english->strings.cend(); ++it)
        if (!slotTable.contains(it.key()))
            m_staticKeys.insert(it.key());

    for (auto it = slotTable.begin(); it != slotTable.end(); ++it) {
        const std::vector<Slot> slotList = readSlots(it.value().toArray());
        QStringList formats{it.key()};
        if (variants.contains(it.key())) {
            formats.clear();
            for (const QJsonValue& format : variants.value(it.key()).toArray())
                formats << format.toString();
        }
        for (const QString& english : formats)
            if (auto built = pattern(it.key(), english, slotList))
                m_patterns.push_back(std::move(*built));
        if (!m_identity)
            checkTranslation(it.key());
    }

    // The most specific format wins: more literal text first; then a fixed
    // (if arbitrary) order by key so that the result does not depend on the
    // order in which the description was read.
    std::stable_sort(m_patterns.begin(), m_patterns.end(), [](const Pattern& a, const Pattern& b) {
        if (a.literalLength != b.literalLength)
            return a.literalLength > b.literalLength;
        return a.key > b.key;
    });
}

MessageResolver::~MessageResolver() = default;

void MessageResolver::checkTranslation(const QString& key)
{
    const auto expected = argumentKinds(key);
    if (m_target->plurals.contains(key)) {
        if (!pluralEntryIsValid(m_target->plurals.value(key), expected.value_or(std::vector<ArgumentKind>{})))
            m_rejectedKeys.insert(key);
        return;
    }
    if (m_target->strings.contains(key)) {
        const auto translated = argumentKinds(m_target->strings.value(key));
        if (!expected || !translated || *expected != *translated)
            m_rejectedKeys.insert(key);
    }
}

QString MessageResolver::localizedString(const Bundle& bundle, const QString& key) const
{
    return bundle.strings.value(key, key);
}

QString MessageResolver::languageNameFor(const QString& englishName) const
{
    const QString code = m_languageCodes.value(englishName);
    if (code.isEmpty())
        return englishName;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale named = icu::Locale::forLanguageTag(code.toStdString(), status);
    if (U_FAILURE(status))
        return englishName;
    icu::UnicodeString name;
    named.getDisplayName(*m_locale, name);
    const QString result = IcuText::toQString(name);
    // ICU answers with the identifier itself when it has no name for it.
    const QString identifier = QString::fromLatin1(named.getName());
    if (result.isEmpty() || result == code || result == identifier)
        return englishName;
    return result;
}

QString MessageResolver::format(const Bundle& bundle, const QString& key, const std::vector<Argument>& arguments) const
{
    const bool english = &bundle == m_english.get();
    QString format = localizedString(bundle, key);
    if (bundle.plurals.contains(key)) {
        const QJsonObject entry = bundle.plurals.value(key);
        QJsonObject forms;
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.value().isObject())
                forms = it.value().toObject();
        qint64 quantity = 0;
        for (const auto& argument : arguments)
            if (const auto* integer = std::get_if<qint64>(&argument)) {
                quantity = *integer;
                break;
            }
        const icu::PluralRules* rules = english ? m_englishPlurals.get() : m_plurals.get();
        QString keyword = QStringLiteral("other");
        if (rules)
            keyword = IcuText::toQString(rules->select(static_cast<double>(quantity)));
        const QJsonValue chosen = forms.contains(keyword) ? forms.value(keyword) : forms.value(QStringLiteral("other"));
        if (chosen.isString())
            format = chosen.toString();
    }

    const QString separator = english ? QStringLiteral(".") : m_decimalSeparator;
    QString out;
    qsizetype cursor = 0;
    std::size_t counter = 1;
    for (const auto& match : specifierExpression().allMatches(format)) {
        out += QStringView(format).mid(cursor, match.range.start - cursor);
        cursor = match.range.end();
        const QString specifier = match.captured(format);
        if (specifier == QLatin1String("%%")) {
            out += QLatin1Char('%');
            continue;
        }
        std::size_t position = counter++;
        if (match.groups[0])
            position = match.captured(format, 1).toULongLong();
        if (position == 0 || position > arguments.size()) {
            out += specifier;
            continue;
        }
        out += render(arguments[position - 1], match.captured(format, 2), separator);
    }
    out += QStringView(format).mid(cursor);
    return out;
}

std::optional<QString> MessageResolver::resolvePattern(const Pattern& pattern, const Regex::Match& match,
                                                       const QString& text, int depth, const Bundle& bundle) const
{
    const bool english = &bundle == m_english.get();
    if (!english && m_rejectedKeys.contains(pattern.key))
        return std::nullopt;

    std::vector<Argument> arguments;
    arguments.reserve(pattern.slotList.size());
    for (std::size_t i = 0; i < pattern.slotList.size(); ++i) {
        if (i >= match.groups.size() || !match.groups[i])
            return std::nullopt;
        const Slot& slot = pattern.slotList[i];
        const QString value = match.captured(text, static_cast<int>(i + 1));
        switch (slot.kind) {
        case Kind::message:
            if (slot.any)
                arguments.emplace_back(resolve(value, std::nullopt, depth + 1, bundle).value_or(value));
            else if (slot.allowed)
                arguments.emplace_back(resolve(value, slot.allowed, depth + 1, bundle).value_or(value));
            else
                arguments.emplace_back(value);
            break;
        case Kind::languageName:
            arguments.emplace_back(!english && m_languageNames.contains(value) ? languageNameFor(value) : value);
            break;
        case Kind::count: {
            bool ok = false;
            const qint64 number = value.toLongLong(&ok);
            if (!ok)
                return std::nullopt;
            arguments.emplace_back(number);
            break;
        }
        case Kind::measure: {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (!ok)
                return std::nullopt;
            arguments.emplace_back(number);
            break;
        }
        case Kind::code:
        case Kind::data:
            arguments.emplace_back(value);
            break;
        }
    }
    return format(bundle, pattern.key, arguments);
}

std::optional<QString> MessageResolver::resolve(const QString& text, const std::optional<QSet<QString>>& allowed,
                                                int depth, const Bundle& bundle) const
{
    const bool english = &bundle == m_english.get();
    const auto isAllowed = [&](const QString& key) { return !allowed || allowed->contains(key); };

    if (m_languageNames.contains(text) && isAllowed(text))
        return english ? text : languageNameFor(text);
    if (m_staticKeys.contains(text) && isAllowed(text))
        return localizedString(bundle, text);
    if (depth >= maxDepth)
        return std::nullopt;

    if (!allowed) {
        for (const QString* note : {&savedRecordingNote, &savedNote}) {
            if (text.size() > note->size() && text.endsWith(*note)
                && text.at(text.size() - note->size() - 1) == QLatin1Char(' ')) {
                const QString head = text.left(text.size() - note->size() - 1);
                return resolve(head, std::nullopt, depth + 1, bundle).value_or(head) + QLatin1Char(' ')
                    + localizedString(bundle, *note);
            }
        }
    }

    for (const Pattern& pattern : m_patterns) {
        if (!isAllowed(pattern.key) || !text.startsWith(pattern.prefix) || !text.endsWith(pattern.suffix)
            || text.size() < pattern.literalLength + static_cast<qsizetype>(pattern.slotList.size()))
            continue;
        // A match that stops before a final line break does not count.
        const auto match = pattern.regex.firstMatch(text);
        if (!match || match->range.start != 0 || match->range.length != text.size())
            continue;
        return resolvePattern(pattern, *match, text, depth, bundle);
    }

    if (text.endsWith(QLatin1Char('.'))) {
        if (const auto head = resolve(text.chopped(1), allowed, depth + 1, bundle))
            return *head + localizedString(bundle, QStringLiteral("."));
    }
    return std::nullopt;
}

std::atomic<MessageResolver::UnresolvedRecorder>& MessageResolver::unresolvedRecorder()
{
    static std::atomic<UnresolvedRecorder> recorder = nullptr;
    return recorder;
}

void MessageResolver::setUnresolvedRecorder(UnresolvedRecorder recorder)
{
    unresolvedRecorder().store(recorder, std::memory_order_relaxed);
}

bool MessageResolver::knows(const QString& english) const
{
    return english.size() <= maxLength && resolve(english, std::nullopt, 0, *m_english).has_value();
}

QString MessageResolver::show(const QString& english) const
{
    if (english.isEmpty())
        return english;
    if (const auto record = unresolvedRecorder().load(std::memory_order_relaxed); record && !knows(english))
        record(english);
    if (m_identity || english.size() > maxLength)
        return english;
    {
        std::lock_guard lock(m_lock);
        if (const auto it = m_cache.find(english); it != m_cache.end())
            return it->second;
    }
    const QString shown = resolve(english, std::nullopt, 0, *m_target).value_or(english);
    std::lock_guard lock(m_lock);
    if (m_cache.size() >= cacheLimit)
        m_cache.clear();
    m_cache.insert_or_assign(english, shown);
    return shown;
}

std::size_t MessageResolver::cacheSize() const
{
    std::lock_guard lock(m_lock);
    return m_cache.size();
}
