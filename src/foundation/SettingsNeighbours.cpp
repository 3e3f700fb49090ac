// Forwarding to the product's parts; INTERIM stand-ins while they are being
// built alongside (see SettingsNeighbours.h).
#include "foundation/SettingsNeighbours.h"

#include "foundation/ProcessContext.h"
#include "foundation/UITestEnvironment.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <array>
#include <utility>

#if __has_include("foundation/Keychain.h")
#include "foundation/Keychain.h"
#define VRL_SETTINGS_HAVE_KEYCHAIN 1
#endif

#ifdef VRL_SETTINGS_HAVE_PRODUCT
#include "foundation/DictationLanguage.h"
#include "foundation/TranslationLanguage.h"

namespace SettingsNeighbours {

QStringList dictationLanguageCodes()
{
    QStringList codes;
    for (const DictationLanguage& language : DictationLanguage::all())
        codes.append(language.code);
    return codes;
}

QStringList normalizedDictationLanguages(const QStringList& codes)
{
    return DictationLanguage::normalized(codes);
}

QStringList systemDefaultDictationLanguages()
{
    return DictationLanguage::systemDefault();
}

QString dictationLanguageName(const QString& code)
{
    return DictationLanguage::nameFor(code);
}

std::optional<QString> dictationLanguageEnglishName(const QString& code)
{
    for (const DictationLanguage& language : DictationLanguage::all()) {
        if (language.code == code)
            return language.englishName();
    }
    return std::nullopt;
}

QStringList translationTargetCodes()
{
    QStringList codes;
    for (const TranslationLanguage& language : TranslationLanguage::all())
        codes.append(language.code);
    return codes;
}

}

#else
// INTERIM

namespace {

struct Language {
    const char16_t* code;
    const char16_t* name;
};

// The built-in dictation languages (code, own name), in the order offered.
constexpr std::array<Language, 47> dictationLanguages{{
    {u"en", u"English"}, {u"zh", u"\u4e2d\u6587"}, {u"ja", u"\u65e5\u672c\u8a9e"},
    {u"ko", u"\ud55c\uad6d\uc5b4"}, {u"es", u"Espa\u00f1ol"}, {u"fr", u"Fran\u00e7ais"}, {u"de", u"Deutsch"},
    {u"it", u"Italiano"}, {u"pt", u"Portugu\u00eas"}, {u"nl", u"Nederlands"},
    {u"ar", u"\u0627\u0644\u0639\u0631\u0628\u064a\u0629"}, {u"hi", u"\u0939\u093f\u0928\u094d\u0926\u0940"},
    {u"vi", u"Ti\u1ebfng Vi\u1ec7t"}, {u"th", u"\u0e44\u0e17\u0e22"}, {u"id", u"Bahasa Indonesia"},
    {u"ms", u"Bahasa Melayu"}, {u"ru", u"\u0420\u0443\u0441\u0441\u043a\u0438\u0439"},
    {u"uk", u"\u0423\u043a\u0440\u0430\u0457\u043d\u0441\u044c\u043a\u0430"}, {u"pl", u"Polski"},
    {u"tr", u"T\u00fcrk\u00e7e"}, {u"sv", u"Svenska"}, {u"da", u"Dansk"}, {u"no", u"Norsk"}, {u"fi", u"Suomi"},
    {u"el", u"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac"}, {u"he", u"\u05e2\u05d1\u05e8\u05d9\u05ea"},
    {u"cs", u"\u010ce\u0161tina"}, {u"sk", u"Sloven\u010dina"}, {u"hu", u"Magyar"}, {u"ro", u"Rom\u00e2n\u0103"},
    {u"bg", u"\u0411\u044a\u043b\u0433\u0430\u0440\u0441\u043a\u0438"}, {u"hr", u"Hrvatski"},
    {u"sr", u"\u0421\u0440\u043f\u0441\u043a\u0438"}, {u"sl", u"Sloven\u0161\u010dina"}, {u"ca", u"Catal\u00e0"},
    {u"fa", u"\u0641\u0627\u0631\u0633\u06cc"}, {u"ta", u"\u0ba4\u0bae\u0bbf\u0bb4\u0bcd"},
    {u"te", u"\u0c24\u0c46\u0c32\u0c41\u0c17\u0c41"}, {u"bn", u"\u09ac\u09be\u0982\u09b2\u09be"},
    {u"ur", u"\u0627\u0631\u062f\u0648"}, {u"tl", u"Filipino"}, {u"sw", u"Kiswahili"}, {u"af", u"Afrikaans"},
    {u"is", u"\u00cdslenska"}, {u"lt", u"Lietuvi\u0173"}, {u"lv", u"Latvie\u0161u"}, {u"et", u"Eesti"},
}};

// The codes of the built-in translation targets.
constexpr std::array<const char16_t*, 21> translationTargets{
    u"en", u"zh-Hans", u"zh-Hant", u"ja", u"ko", u"fr", u"es", u"ca", u"gl", u"eu", u"de",
    u"pt", u"it", u"vi", u"th", u"id", u"ms", u"ru", u"ar", u"hi", u"nl",
};

const Language* findDictationLanguage(const QString& code)
{
    for (const Language& language : dictationLanguages) {
        if (code == QStringView(language.code))
            return &language;
    }
    return nullptr;
}

QStringList knownUniqueDictationCodes(const QStringList& codes)
{
    QStringList kept;
    for (const QString& code : codes) {
        if (findDictationLanguage(code) && !kept.contains(code))
            kept.append(code);
    }
    return kept;
}

}

namespace SettingsNeighbours {

QStringList dictationLanguageCodes()
{
    QStringList codes;
    for (const Language& language : dictationLanguages)
        codes.append(QString::fromUtf16(language.code));
    return codes;
}

QStringList systemDefaultDictationLanguages()
{
    // The user's preferred interface languages, reduced to base codes.
    QStringList bases;
    for (const QString& name : QLocale::system().uiLanguages())
        bases.append(name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower());
    QStringList codes = knownUniqueDictationCodes(bases);
    if (codes.isEmpty())
        codes.append(QStringLiteral("en"));
    return codes;
}

QStringList normalizedDictationLanguages(const QStringList& codes)
{
    QStringList kept = knownUniqueDictationCodes(codes);
    return kept.isEmpty() ? systemDefaultDictationLanguages() : kept;
}

QString dictationLanguageName(const QString& code)
{
    const Language* language = findDictationLanguage(code);
    return language ? QString::fromUtf16(language->name) : code;
}

std::optional<QString> dictationLanguageEnglishName(const QString& code)
{
    const Language* language = findDictationLanguage(code);
    if (!language)
        return std::nullopt;
    const QLocale locale(code);
    if (locale.language() == QLocale::C)
        return QString::fromUtf16(language->name);
    return QLocale::languageToString(locale.language());
}

QStringList translationTargetCodes()
{
    QStringList codes;
    for (const char16_t* code : translationTargets)
        codes.append(QString::fromUtf16(code));
    return codes;
}

}
#endif

namespace SettingsNeighbours {

bool anthropicKeyAvailable()
{
#ifdef VRL_SETTINGS_HAVE_KEYCHAIN
    return Keychain::shared().apiKey(QStringLiteral("anthropic")).has_value();
#else
    // INTERIM: until the key store is merged only its environment fallback
    // is seen.
    return !ProcessContext::environment().value(QStringLiteral("ANTHROPIC_API_KEY")).isEmpty();
#endif
}

std::optional<QString> fixtureLogDirectory()
{
    return UITestEnvironment::fixtureLogDirectory();
}

std::optional<QJsonValue> buildInformation(const QString& key)
{
    QFile file(QStringLiteral(":/build/Info.json"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject info = QJsonDocument::fromJson(file.readAll()).object();
    if (!info.contains(key))
        return std::nullopt;
    return info.value(key);
}

}
