#include "hub/settings/editors/TranslationFavorites.h"

#include "product/L10n.h"
#include "product/Settings.h"

using namespace Qt::StringLiterals;

namespace TranslationFavorites {

QList<TranslationLanguage> available(const QStringList& favorites)
{
    QList<TranslationLanguage> languages;
    for (const TranslationLanguage& language : TranslationLanguage::all())
        if (!favorites.contains(language.code))
            languages.append(language);
    return languages;
}

QStringList added(const QStringList& favorites, const QString& code)
{
    QStringList list = favorites;
    list.append(code);
    return list;
}

QStringList removed(const QStringList& favorites, const QString& code)
{
    QStringList list = favorites;
    list.removeAll(code);
    return list;
}

bool canAdd(const QStringList& favorites)
{
    return favorites.size() < Settings::translationFavoriteLimit;
}

QString menuTitle(const TranslationLanguage& language)
{
    return language.native + u" \u00B7 "_s + L10n::show(language.name);
}

QString removeLabel(const TranslationLanguage& language)
{
    return L10n::show(u"Remove "_s + language.name + u" from quick-switch languages"_s);
}

}
