#include "product/LanguageSummary.h"

#include "product/DictationLanguage.h"
#include "product/L10n.h"

QString languageSummary(const QStringList& codes)
{
    QStringList names;
    for (const QString& code : codes)
        names.append(L10n::show(DictationLanguage::nameFor(code)));
    QString summary = names.mid(0, 2).join(QStringLiteral(", "));
    if (names.size() > 2)
        summary += QStringLiteral(" +%1").arg(names.size() - 2);
    return summary;
}
