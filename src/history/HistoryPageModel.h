#pragma once
// Every decision of the history page that is not drawing: filters and
// counts, the count line, empty states, the privacy note, day headings and
// row times, a row's meta line and translation badge, its actions and
// menus, refused writes and deleting with undo. Texts are English; unless a
// function says it translates, the caller shows them through L10n::show.
#include "history/HistoryItem.h"

#include "core/EnumTable.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <chrono>
#include <functional>
#include <optional>

class History;

namespace HistoryPageModel {

// Raw values and titles in the table below (rawValue, fromRaw, title).
enum class Filter { all, dictations, translations };

struct Counts {
    int all = 0;
    int dictations = 0;
    int translations = 0;
    int count(Filter filter) const;
    bool operator==(const Counts&) const = default;
};

struct EmptyState {
    QString title;
    std::optional<QString> message;
    bool operator==(const EmptyState&) const = default;
};

struct DayLabel {
    enum class Kind { date, today, yesterday } kind = Kind::today;
    QDateTime day; // date: the start of the local day
    bool withYear = false; // date: another calendar year than now
    bool operator==(const DayLabel&) const = default;
};

struct Translation {
    enum class Kind { language, unknown } kind = Kind::unknown;
    QString language; // an English name, or the code as saved
    bool operator==(const Translation&) const = default;
};

struct Meta {
    std::optional<QString> app;
    std::optional<QString> mode; // the English title of the dictation mode
    std::optional<Translation> translation;
    bool operator==(const Meta&) const = default;
};

enum class RowAction { copy, toggleOriginal, more };

struct MenuEntry {
    enum class Kind { deleteItem, clearHistory, copy, copyOriginal, separator, historySettings } kind;
    bool enabled = true; // carried by deleteItem and clearHistory only

    QString title() const;
    QString symbol() const; // empty for the separator
    bool isEnabled() const;
    bool isDestructive() const;
    bool operator==(const MenuEntry&) const = default;
};

// Layout constants of the page, in points.
namespace Metrics {
inline constexpr double timeColumn = 58;
inline constexpr double columnGap = 8;
inline constexpr double rowPadding[4] = {11, 14, 11, 10}; // top, leading, bottom, trailing
inline constexpr double separatorInset = 72;
inline constexpr int lineClamp = 3;
inline constexpr double metaTop = 3;
inline constexpr double originalTop = 9;
inline constexpr double originalPadding[4] = {8, 12, 8, 12};
inline constexpr double originalRule = 2;
inline constexpr double originalRadius = 8;
inline constexpr double dayHeadingPadding[4] = {18, 2, 8, 2};
inline constexpr double dayHeadingFont = 12.5;
inline constexpr double blockRadius = 12;
inline constexpr double privacyRadius = 12;
inline constexpr double privacyPadding[4] = {12, 14, 12, 14};
inline constexpr double privacyBottom = 18;
inline constexpr double privacyTile = 30;
inline constexpr double privacyTileRadius = 9;
inline constexpr double privacyTextIdealWidth = 220;
inline constexpr double filterRowBottom = 6;
inline constexpr double countFont = 12.5;
inline constexpr double actionGap = 2;
inline constexpr double badgeHeight = 18;
inline constexpr double badgeRadius = 5;
inline constexpr double badgePadding = 6;
inline constexpr std::chrono::milliseconds searchDebounce{160};
inline constexpr double actionsBaselineOffset = 15.6;
}

// The page's fixed texts.
namespace Text {
extern const QString pageTitle, searchPlaceholder, clearSearch, moreActions, privacyTitle, saveHistoryLabel,
    whatYouSaid, deletedToast, undo, copied, clearTitle, clearMessage, keepHistory, clearHistory;
}
// The English texts this page adds to the interface-language table.
const QStringList& newEnglishKeys();

Counts counts(const QList<HistoryItem>& items);
bool isSearching(const QString& query);
QList<HistoryItem> filtered(const QList<HistoryItem>& items, Filter filter, const QString& query);
QString countLabel(qsizetype shown, bool searching);
bool appliesImmediately(const QString& query, bool animates);
std::optional<EmptyState> emptyState(qsizetype total, qsizetype shown, Filter filter, const QString& query,
                                     bool saveHistory);
QStringList privacyBody(qsizetype maxItems = 500);
QString toggleOriginalLabel(bool showing);
QString expandLabel(bool expanded);

// Today, yesterday (the calendar day before, across a daylight-saving
// change too) or a date, with the year when it is not now's year.
DayLabel dayLabel(const QDateTime& date, const QDateTime& now, const QTimeZone& zone);
// Translated: "Today", "Yesterday", or the weekday, month and day (and
// year) in the locale's own arrangement, capitalised to begin a sentence.
// `locale` is a locale identifier such as "en_US" or "fr".
QString dayTitle(const DayLabel& label, const QString& locale, const QTimeZone& zone);
// The locale's short time of day.
QString timeText(const QDateTime& date, const QString& locale, const QTimeZone& zone);

// One unique key per item: its id, or id + "#n" for the n-th repeat.
QStringList rowKeys(const QList<HistoryItem>& items);

Translation translation(const QString& mode);
QString badgeText(const Translation& translation);
Meta meta(const HistoryItem& item);
// Translated (the mode title); none when there is nothing to say.
std::optional<QString> metaText(const Meta& meta);

QList<RowAction> rowActions(const HistoryItem& item);
QList<MenuEntry> rowMenu(const HistoryItem& item, bool writesRefused);
QList<MenuEntry> contextMenu(const HistoryItem& item, bool writesRefused);
QList<MenuEntry> titleMenu(qsizetype itemCount, bool writesRefused);

// True for every persistence error but none and the recovered message.
bool writesRefused(const QString& persistenceError);
// Clears the store unless its writes are refused; whether it did.
bool clearIfWritable(History& history);

QString copyText(const HistoryItem& item, bool original);
bool actionsVisible(bool hovering, bool focused, bool menuOpen, bool copied, bool revealed);
bool isTruncated(double clampedHeight, double fullHeight);

// The toast a delete leaves: "Deleted from history" with an Undo that puts
// the item back where it was (nothing once the store is gone). The page
// shows it as its toast with an action.
struct UndoToast {
    QString text;
    QString actionTitle;
    std::function<void()> undo;
};
// Deletes the item unless writes are refused or the id is unknown.
std::optional<UndoToast> deleteWithUndo(const QString& id, History& history);

}

struct HistoryFilterRow {
    HistoryPageModel::Filter value;
    QStringView raw;
    QStringView title;
};

template <>
struct EnumTable<HistoryPageModel::Filter> {
    static constexpr std::array<HistoryFilterRow, 3> rows{{
        {HistoryPageModel::Filter::all, u"all", u"All"},
        {HistoryPageModel::Filter::dictations, u"dictations", u"Dictations"},
        {HistoryPageModel::Filter::translations, u"translations", u"Translations"},
    }};
};
static_assert(enumRowsInDeclarationOrder<HistoryPageModel::Filter>());
