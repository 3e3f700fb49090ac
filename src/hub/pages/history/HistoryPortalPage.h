#pragma once
// The history page: the title row with search and the more-actions menu, the
// card that says where history is kept with the save-history switch, the
// store's persistence error, the filter pills with a count, and the saved
// dictations in one block per local day (or an empty state). It keeps only
// view state; the store and the page model decide the rest. Blocks are built
// as they scroll into view, so a full history opens at once.
#include "history/HistoryDayGroup.h"
#include "history/HistoryPageModel.h"
#include "history/HistoryPagePreset.h"
#include "hub/pages/history/HistoryRowState.h"
#include "hub/window/HubContext.h"

#include "core/time/TimerHandle.h"

#include <QSet>
#include <QWidget>

class ExpandingSearch;
class HistoryPortalRow;
class PillSegmented;
class PortalText;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

class HistoryPortalPage final : public QWidget {
    Q_OBJECT
public:
    explicit HistoryPortalPage(const HubContext& context, const std::optional<HistoryPagePreset>& preset = {},
                               QWidget* parent = nullptr);
    ~HistoryPortalPage() override;

    HistoryPageModel::Filter filter() const { return m_filter; }
    void setFilter(HistoryPageModel::Filter filter);
    // What the user typed; the list follows 0.16 s later while animating.
    void setQuery(const QString& query);
    const QString& appliedQuery() const { return m_appliedQuery; }
    QList<HistoryPortalRow*> rows() const;
    int shownCount() const { return int(m_shown.size()); }
    QString countText() const;
    bool showsEmptyState() const { return m_empty != nullptr; }
    ExpandingSearch* search() const { return m_search; }
    // Deletes with an undo toast; nothing when writes are refused.
    void remove(const QString& id);
    // Builds further day blocks until `bottom` (page coordinates) is covered.
    void buildUntil(int bottom);
    // The title menu's clear entry, after confirmation.
    void clearConfirmed();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    // The wide or the narrow arrangement of the filter row and the privacy
    // card, whichever fits `width`.
    void arrange(int width);
    void rebuildList();
    void refreshRecovery();
    void appendNextBlock();
    void refreshCounts();
    void scheduleDayRefresh();
    void openTitleMenu();
    void followScrolling();

    HubContext m_context;
    HistoryPageModel::Filter m_filter = HistoryPageModel::Filter::all;
    QString m_query;
    QString m_appliedQuery;
    HistoryRowState m_rows;
    QSet<QString> m_revealing;
    TimerHandle m_debounce;
    TimerHandle m_dayRefresh;

    QList<HistoryItem> m_shown;
    QList<HistoryDayGroup> m_groups;
    int m_builtGroups = 0;

    ExpandingSearch* m_search;
    PortalText* m_error;
    PillSegmented* m_pills = nullptr;
    QVBoxLayout* m_pillsHolder;
    QBoxLayout* m_filterRow = nullptr;
    QHBoxLayout* m_privacyRow = nullptr;
    QHBoxLayout* m_privacyBelow = nullptr;
    QWidget* m_lockTile = nullptr;
    QWidget* m_switchStack = nullptr;
    PortalText* m_count;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout;
    QWidget* m_empty = nullptr;
    QWidget* m_recovery = nullptr;
    bool m_following = false;
    bool m_building = false;
};
