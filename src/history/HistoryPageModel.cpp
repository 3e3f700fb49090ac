#include "history/HistoryPageModel.h"

#include "history/History.h"
#include "history/HistoryFilter.h"

#include "product/DictationMode.h"
#include "product/L10n.h"
#include "product/TranslationLanguage.h"

#include <QHash>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace HistoryPageModel {

namespace Text {
const QString pageTitle = u"History"_s;
const QString searchPlaceholder = u"Search history"_s;
const QString clearSearch = u"Clear search"_s;
const QString moreActions = u"More actions"_s;
const QString privacyTitle = u"Saved only on this computer"_s;
const QString saveHistoryLabel = u"Save dictation history"_s;
const QString whatYouSaid = u"What you said"_s;
const QString deletedToast = u"Deleted from history"_s;
const QString undo = u"Undo"_s;
const QString copied = u"Copied"_s;
const QString clearTitle = u"Clear saved history?"_s;
const QString clearMessage = u"This removes all saved dictation text from this computer. Daily usage statistics are kept; "
                             u"you can clear them in Settings \u203A Privacy."_s;
const QString keepHistory = u"Keep history"_s;
const QString clearHistory = u"Clear history"_s;
}

const QStringList& newEnglishKeys()
{
    static const QStringList keys{
        u"All"_s,
        u"Dictations"_s,
        u"Translations"_s,
        u"1 dictation"_s,
        u"%lld dictations"_s,
        u"1 match"_s,
        u"%lld matches"_s,
        u"Search history"_s,
        u"Clear search"_s,
        u"More actions"_s,
        u"History settings\u2026"_s,
        u"Saved only on this computer"_s,
        u"Keeps your last %lld dictations on this computer."_s,
        u"Try another word, or clear the search."_s,
        u"No translations yet."_s,
        u"Translations appear here after you double-press Fn."_s,
        u"Show what you said"_s,
        u"Hide what you said"_s,
        u"What you said"_s,
        u"Copy what you said"_s,
        u"Delete from history"_s,
        u"Deleted from history"_s,
        u"Translated to %@"_s,
        u"Show full text"_s,
        u"Show less"_s,
        Text::clearMessage,
    };
    return keys;
}

int Counts::count(Filter filter) const
{
    switch (filter) {
    case Filter::all:
        return all;
    case Filter::dictations:
        return dictations;
    case Filter::translations:
        return translations;
    }
    return 0;
}

QString MenuEntry::title() const
{
    switch (kind) {
    case Kind::deleteItem:
        return u"Delete from history"_s;
    case Kind::clearHistory:
        return u"Clear saved history\u2026"_s;
    case Kind::copy:
        return u"Copy"_s;
    case Kind::copyOriginal:
        return u"Copy what you said"_s;
    case Kind::separator:
        return {};
    case Kind::historySettings:
        return u"History settings\u2026"_s;
    }
    return {};
}

QString MenuEntry::symbol() const
{
    switch (kind) {
    case Kind::deleteItem:
    case Kind::clearHistory:
        return u"trash"_s;
    case Kind::copy:
    case Kind::copyOriginal:
        return u"doc.on.doc"_s;
    case Kind::separator:
        return {};
    case Kind::historySettings:
        return u"lock"_s;
    }
    return {};
}

bool MenuEntry::isEnabled() const
{
    return (kind == Kind::deleteItem || kind == Kind::clearHistory) ? enabled : true;
}

bool MenuEntry::isDestructive() const
{
    return kind == Kind::deleteItem || kind == Kind::clearHistory;
}

Counts counts(const QList<HistoryItem>& items)
{
    Counts counts;
    counts.all = int(items.size());
    counts.translations = int(std::count_if(items.cbegin(), items.cend(), &HistoryFilter::isTranslation));
    counts.dictations = counts.all - counts.translations;
    return counts;
}

bool isSearching(const QString& query)
{
    return !query.trimmed().isEmpty();
}

QList<HistoryItem> filtered(const QList<HistoryItem>& items, Filter filter, const QString& query)
{
    QList<HistoryItem> kept;
    for (const HistoryItem& item : items) {
        const bool translation = HistoryFilter::isTranslation(item);
        if ((filter == Filter::dictations && translation) || (filter == Filter::translations && !translation))
            continue;
        if (HistoryFilter::matches(item, query))
            kept.append(item);
    }
    return kept;
}

QString countLabel(qsizetype shown, bool searching)
{
    if (shown == 1)
        return searching ? u"1 match"_s : u"1 dictation"_s;
    return QString::number(shown) + (searching ? u" matches"_s : u" dictations"_s);
}

bool appliesImmediately(const QString& query, bool animates)
{
    return !animates || !isSearching(query);
}

std::optional<EmptyState> emptyState(qsizetype total, qsizetype shown, Filter filter, const QString& query,
                                     bool saveHistory)
{
    if (shown > 0)
        return std::nullopt;
    if (total == 0) {
        return EmptyState{saveHistory ? u"No saved dictations yet."_s
                                      : u"History is off. Your dictations won\u2019t be saved here."_s,
                          std::nullopt};
    }
    if (isSearching(query))
        return EmptyState{u"No dictations match your search."_s, u"Try another word, or clear the search."_s};
    if (filter == Filter::translations)
        return EmptyState{u"No translations yet."_s, u"Translations appear here after you double-press Fn."_s};
    return EmptyState{u"No saved dictations yet."_s, std::nullopt};
}

QStringList privacyBody(qsizetype maxItems)
{
    return {u"Keeps your last "_s + QString::number(maxItems) + u" dictations on this computer."_s,
            u"Turning this off keeps existing entries until you clear them."_s};
}

QString toggleOriginalLabel(bool showing)
{
    return showing ? u"Hide what you said"_s : u"Show what you said"_s;
}

QString expandLabel(bool expanded)
{
    return expanded ? u"Show less"_s : u"Show full text"_s;
}

QStringList rowKeys(const QList<HistoryItem>& items)
{
    QStringList keys;
    keys.reserve(items.size());
    QHash<QString, int> seen;
    for (const HistoryItem& item : items) {
        const int occurrence = ++seen[item.id];
        keys.append(occurrence == 1 ? item.id : item.id + u'#' + QString::number(occurrence));
    }
    return keys;
}

Translation translation(const QString& mode)
{
    const qsizetype arrow = mode.indexOf(u'\u2192');
    if (arrow < 0)
        return {};
    QStringView code = QStringView(mode).mid(arrow + 1);
    while (!code.isEmpty() && (code.front() == u' ' || code.front() == u'\t'))
        code = code.mid(1);
    while (!code.isEmpty() && (code.back() == u' ' || code.back() == u'\t'))
        code.chop(1);
    if (code.isEmpty())
        return {};
    for (const TranslationLanguage& language : TranslationLanguage::all()) {
        if (language.code == code)
            return {Translation::Kind::language, language.name};
    }
    return {Translation::Kind::language, code.toString()};
}

QString badgeText(const Translation& translation)
{
    if (translation.kind == Translation::Kind::unknown)
        return u"Translation"_s;
    return u"Translated to "_s + translation.language;
}

Meta meta(const HistoryItem& item)
{
    Meta meta;
    if (item.app && !item.app->trimmed().isEmpty())
        meta.app = item.app;
    if (HistoryFilter::isTranslation(item)) {
        meta.translation = translation(item.mode);
        return meta;
    }
    if (const auto mode = fromRaw<DictationMode>(item.mode))
        meta.mode = preferenceTitle(*mode);
    return meta;
}

std::optional<QString> metaText(const Meta& meta)
{
    std::optional<QString> mode;
    if (!meta.translation && meta.mode)
        mode = L10n::show(*meta.mode);
    if (!meta.app)
        return mode;
    if (meta.translation)
        return *meta.app + u" \u00B7"_s;
    if (mode)
        return *meta.app + u" \u00B7 "_s + *mode;
    return meta.app;
}

QList<RowAction> rowActions(const HistoryItem& item)
{
    if (HistoryFilter::showsOriginal(item))
        return {RowAction::copy, RowAction::toggleOriginal, RowAction::more};
    return {RowAction::copy, RowAction::more};
}

QList<MenuEntry> rowMenu(const HistoryItem& item, bool writesRefused)
{
    const MenuEntry remove{MenuEntry::Kind::deleteItem, !writesRefused};
    if (HistoryFilter::showsOriginal(item))
        return {{MenuEntry::Kind::copyOriginal}, {MenuEntry::Kind::separator}, remove};
    return {remove};
}

QList<MenuEntry> contextMenu(const HistoryItem& item, bool writesRefused)
{
    QList<MenuEntry> entries{{MenuEntry::Kind::copy}};
    if (HistoryFilter::showsOriginal(item))
        entries.append({MenuEntry::Kind::copyOriginal});
    entries.append({MenuEntry::Kind::separator});
    entries.append({MenuEntry::Kind::deleteItem, !writesRefused});
    return entries;
}

QList<MenuEntry> titleMenu(qsizetype itemCount, bool writesRefused)
{
    return {{MenuEntry::Kind::historySettings},
            {MenuEntry::Kind::separator},
            {MenuEntry::Kind::clearHistory, itemCount > 0 && !writesRefused}};
}

bool writesRefused(const QString& persistenceError)
{
    return !persistenceError.isEmpty() && persistenceError != History::recoveredMessage;
}

bool clearIfWritable(History& history)
{
    if (writesRefused(history.persistenceError()))
        return false;
    history.clear();
    return true;
}

QString copyText(const HistoryItem& item, bool original)
{
    return original ? item.raw : item.text;
}

bool actionsVisible(bool hovering, bool focused, bool menuOpen, bool copied, bool revealed)
{
    return hovering || focused || menuOpen || copied || revealed;
}

bool isTruncated(double clampedHeight, double fullHeight)
{
    return fullHeight - clampedHeight > 0.5;
}

std::optional<UndoToast> deleteWithUndo(const QString& id, History& history)
{
    if (writesRefused(history.persistenceError()))
        return std::nullopt;
    auto removed = history.remove(id);
    if (!removed)
        return std::nullopt;
    QPointer<History> store(&history);
    return UndoToast{Text::deletedToast, Text::undo, [store, removed = std::move(*removed)] {
                         if (store)
                             store->restore(removed.item, removed.index);
                     }};
}

}
