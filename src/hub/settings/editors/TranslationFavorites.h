#pragma once
// The quick-switch translation languages as plain list operations: what the
// add menu offers and how adding and removing change the stored list (whose
// setting normalises every assignment: known codes, each once, at most four).
#include "product/TranslationLanguage.h"

#include <QList>
#include <QStringList>

namespace TranslationFavorites {

// The built-in targets not yet chosen, in the built-in order.
QList<TranslationLanguage> available(const QStringList& favorites);
QStringList added(const QStringList& favorites, const QString& code);
// Without any entry of `code`, the others in their order.
QStringList removed(const QStringList& favorites, const QString& code);
bool canAdd(const QStringList& favorites);
// The add menu's item: the own name, " · " and the English name shown in
// the interface language.
QString menuTitle(const TranslationLanguage& language);
// The remove button's spoken label, in the interface language.
QString removeLabel(const TranslationLanguage& language);

}
