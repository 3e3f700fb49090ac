#include "hub/settings/SettingsCopy.h"

#include "product/L10n.h"

QString SettingsCopy::join(const QStringList& fragments)
{
    const QString language = L10n::interfaceLanguage();
    const QString separator = language.startsWith(u"zh") || language == u"ja" ? QString() : QStringLiteral(" ");
    QStringList kept;
    for (const QString& fragment : fragments) {
        if (!fragment.isEmpty())
            kept.append(fragment);
    }
    return kept.join(separator);
}

QString SettingsCopy::paragraph(const QStringList& fragments)
{
    QStringList shown;
    for (const QString& fragment : fragments)
        shown.append(L10n::show(fragment));
    return join(shown);
}
