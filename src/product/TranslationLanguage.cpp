#include "product/TranslationLanguage.h"

#include "product/SharedProduct.h"

const QList<TranslationLanguage>& TranslationLanguage::all()
{
    return SharedProduct::translationLanguages();
}

const TranslationLanguage& TranslationLanguage::find(const QString& code)
{
    const auto& list = all();
    for (const auto& language : list) {
        if (language.code == code)
            return language;
    }
    return list.first();
}
