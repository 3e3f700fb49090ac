#include "product/L10n.h"

#include "core/shared/SharedInstances.h"

#include "core/io/ProcessContext.h"
#include "core/l10n/MessageResolver.h"
#include "core/text/IcuText.h"

#include <QHash>
#include <QMutex>
#include <atomic>
#include <mutex>
#include <unicode/locid.h>

// Resources of a static library must be registered by hand; doing it here
// also keeps the linker from dropping them.
static void registerTranslationResources()
{
    Q_INIT_RESOURCE(l10n);
}

namespace {
struct State {
    QMutex mutex; // guards resolver and commandNames
    std::shared_ptr<MessageResolver> resolver;
    QSet<QString> commandNames;
    std::atomic<bool> recording{false};
    QMutex recordLock; // guards unknown
    QSet<QString> unknown;
};

State& state()
{
    SharedInstances::registerReset(&L10n::resetForTests);
    static State s;
    return s;
}

QString withoutCodesetAndModifier(QString identifier)
{
    const qsizetype modifier = identifier.indexOf(QLatin1Char('@'));
    if (modifier >= 0)
        identifier.truncate(modifier);
    const qsizetype codeset = identifier.indexOf(QLatin1Char('.'));
    if (codeset >= 0)
        identifier.truncate(codeset);
    return identifier;
}

bool isPlainLocale(const QString& identifier)
{
    return identifier == QLatin1String("C") || identifier == QLatin1String("POSIX");
}
}

namespace L10n {

QString messagesTable()
{
    return QStringLiteral("Messages");
}

const QStringList& languages()
{
    static const QStringList list{QStringLiteral("en"), QStringLiteral("zh-Hans"), QStringLiteral("zh-Hant"),
                                  QStringLiteral("ja"), QStringLiteral("ko"),      QStringLiteral("es"),
                                  QStringLiteral("fr"), QStringLiteral("de"),      QStringLiteral("pt-BR"),
                                  QStringLiteral("it")};
    return list;
}

QString resourcesRoot()
{
    static std::once_flag once;
    std::call_once(once, registerTranslationResources);
    return QStringLiteral(":/product/l10n");
}

void setCommandNames(const QSet<QString>& names)
{
    QMutexLocker lock(&state().mutex);
    state().commandNames = names;
}

QString interfaceLanguage()
{
    const QStringList arguments = ProcessContext::arguments();
    if (arguments.size() > 1) {
        QMutexLocker lock(&state().mutex);
        if (state().commandNames.contains(arguments.at(1)))
            return QStringLiteral("en");
    }
    return selectedLanguage(preferredLanguages(ProcessContext::environment()));
}

QStringList preferredLanguages(const QHash<QString, QString>& environment)
{
    // The same precedence as the system's message catalogues: the first set
    // of LC_ALL, LC_MESSAGES and LANG names the locale; LANGUAGE, a list,
    // comes before it unless the locale is the plain "C" one.
    QString locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = withoutCodesetAndModifier(environment.value(QLatin1String(name)).trimmed());
        if (!locale.isEmpty())
            break;
    }
    if (isPlainLocale(locale))
        return {};
    QStringList preferred;
    for (const QString& entry :
         environment.value(QStringLiteral("LANGUAGE")).split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString identifier = withoutCodesetAndModifier(entry.trimmed());
        if (!identifier.isEmpty() && !isPlainLocale(identifier))
            preferred << identifier;
    }
    if (!locale.isEmpty())
        preferred << locale;
    return preferred;
}

QString selectedLanguage(const QStringList& preferred)
{
    for (const QString& raw : preferred) {
        QString identifier = raw;
        identifier.replace(QLatin1Char('_'), QLatin1Char('-'));
        if (languages().contains(identifier))
            return identifier;
        for (const char* traditional : {"zh-Hant", "zh-TW", "zh-HK", "zh-MO", "yue"})
            if (identifier.startsWith(QLatin1String(traditional)))
                return QStringLiteral("zh-Hant");
        if (identifier == QLatin1String("zh") || identifier.startsWith(QLatin1String("zh-")))
            return QStringLiteral("zh-Hans");
        if (identifier == QLatin1String("pt") || identifier.startsWith(QLatin1String("pt-")))
            return QStringLiteral("pt-BR");
        const QStringList parts = identifier.split(QLatin1Char('-'), Qt::SkipEmptyParts);
        if (!parts.isEmpty() && languages().contains(parts.first()))
            return parts.first();
    }
    return QStringLiteral("en");
}

QString languageName()
{
    const QString language = interfaceLanguage();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(language.toStdString(), status);
    if (U_FAILURE(status))
        return language;
    icu::UnicodeString name;
    locale.getDisplayName(locale, name);
    const QString result = IcuText::toQString(name);
    return result.isEmpty() || result == QString::fromLatin1(locale.getName()) ? language : result;
}

std::shared_ptr<MessageResolver> resolver()
{
    QMutexLocker lock(&state().mutex);
    if (!state().resolver) {
        lock.unlock();
        // Built outside the lock: it reads the tables and compiles patterns.
        auto made = std::make_shared<MessageResolver>(resourcesRoot(), interfaceLanguage(), messagesTable());
        lock.relock();
        if (!state().resolver)
            state().resolver = std::move(made);
    }
    return state().resolver;
}

QString show(const QString& english)
{
    return resolver()->show(english);
}

void use(const QString& resourcesRoot, const QString& language)
{
    resolver();
    resolverForFixture(std::make_shared<MessageResolver>(resourcesRoot, language, messagesTable()));
}

void resolverForFixture(std::shared_ptr<MessageResolver> replacement)
{
    resolver();
    QMutexLocker lock(&state().mutex);
    state().resolver = std::move(replacement);
}

bool recording()
{
    return state().recording.load(std::memory_order_relaxed);
}

void setRecording(bool on)
{
    state().recording.store(on, std::memory_order_relaxed);
    MessageResolver::setUnresolvedRecorder(on ? &noteUnresolved : nullptr);
}

QSet<QString> unresolved()
{
    QMutexLocker lock(&state().recordLock);
    return state().unknown;
}

void noteUnresolved(const QString& english)
{
    QMutexLocker lock(&state().recordLock);
    state().unknown.insert(english);
}

void resetForTests()
{
    {
        QMutexLocker lock(&state().mutex);
        state().resolver.reset();
        state().commandNames.clear();
    }
    state().recording.store(false);
    MessageResolver::setUnresolvedRecorder(nullptr);
    QMutexLocker lock(&state().recordLock);
    state().unknown.clear();
}
}
