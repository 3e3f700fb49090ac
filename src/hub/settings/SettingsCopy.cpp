#include "hub/settings/SettingsCopy.h"

#include "core/l10n/MessageResolver.h"
#include "product/L10n.h"

QString SettingsCopy::join(const QStringList& fragments)
{
    // The language texts are shown in, as the shared resolver holds it.
    const QString language = L10n::resolver()->language();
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
