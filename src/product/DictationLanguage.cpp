#include "product/DictationLanguage.h"

#include "product/SharedProduct.h"

#include <QLocale>
#include <QSet>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {
bool isOffered(const QString& code)
{
    for (const auto& language : DictationLanguage::all()) {
        if (language.code == code)
            return true;
    }
    return false;
}

// "de-AT", "zh_Hans_CN" -> "de", "zh"; an identifier without any piece is
// English. Locale names of the system use a few codes the engines know under
// another name.
QString baseCode(const QString& locale)
{
    const QStringList pieces
        = locale.toLower().replace(QLatin1Char('_'), QLatin1Char('-')).split(QLatin1Char('-'), Qt::SkipEmptyParts);
    const QString base = pieces.isEmpty() ? QStringLiteral("en") : pieces.first();
    if (base == QLatin1String("nb") || base == QLatin1String("nn"))
        return QStringLiteral("no");
    if (base == QLatin1String("fil"))
        return QStringLiteral("tl");
    return base;
}
}

const QList<DictationLanguage>& DictationLanguage::all()
{
    return SharedProduct::recognitionLanguages();
}

QStringList DictationLanguage::normalized(const QStringList& codes)
{
    QStringList result;
    for (const auto& code : codes) {
        if (isOffered(code) && !result.contains(code))
            result << code;
    }
    return result.isEmpty() ? systemDefault() : result;
}

QStringList DictationLanguage::systemDefault()
{
    return defaultCodes(QLocale::system().uiLanguages());
}

QStringList DictationLanguage::defaultCodes(const QStringList& preferred)
{
    for (const auto& identifier : preferred) {
        const QString code = baseCode(identifier);
        if (isOffered(code))
            return {code};
    }
    return {QStringLiteral("en")};
}

QString DictationLanguage::nameFor(const QString& code)
{
    for (const auto& language : all()) {
        if (language.code == code)
            return language.name;
    }
    return code;
}

QString DictationLanguage::englishName() const
{
    const icu::Locale locale(code.toUtf8().constData());
    icu::UnicodeString display;
    locale.getDisplayLanguage(icu::Locale::getEnglish(), display);
    const QString english
        = QString::fromUtf16(reinterpret_cast<const char16_t*>(display.getBuffer()), display.length());
    // ICU echoes the code back when it has no name for it.
    if (english.isEmpty() || english == code)
        return name;
    return english;
}
