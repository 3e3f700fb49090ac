// Forwarding to the product's parts (see SettingsNeighbours.h).
#include "product/SettingsNeighbours.h"

#include "product/UITestEnvironment.h"

#include <QJsonObject>

#include "core/io/AppBundle.h"
#include "product/Keychain.h"

#include "product/DictationLanguage.h"
#include "product/TranslationLanguage.h"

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

namespace SettingsNeighbours {

bool anthropicKeyAvailable()
{
    return Keychain::shared().apiKey(QStringLiteral("anthropic")).has_value();
}

std::optional<QString> fixtureLogDirectory()
{
    return UITestEnvironment::fixtureLogDirectory();
}

std::optional<QJsonValue> buildInformation(const QString& key)
{
    const QJsonObject& info = AppBundle::shared().info;
    if (!info.contains(key))
        return std::nullopt;
    return info.value(key);
}

}
