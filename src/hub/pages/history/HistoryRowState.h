#pragma once
// What a page that lists history rows remembers of them across rebuilds
// (which rows are expanded, which show what was said), and the actions each
// row is built with: the toggles flip that state and rebuild the list, copy
// goes to the context's copy function (the clipboard by default), and
// toasts go to the page's environment. The history page and the home page's
// recent list share it, so their rows behave alike.
#include "hub/pages/history/HistoryPortalRow.h"

#include <QSet>
#include <QString>
#include <functional>

class QWidget;
struct HubContext;

class HistoryRowState {
public:
    QSet<QString> expanded;
    QSet<QString> showingOriginal;

    void forget(const QString& id);
    void clear();

    // `page` receives the toasts (and may go away before a row's action
    // runs); `rebuild` runs after a toggle; `remove` deletes the item.
    HistoryPortalRow::Actions actions(const QString& id, QWidget* page, const HubContext& context,
                                      std::function<void()> rebuild, std::function<void()> remove);
};
