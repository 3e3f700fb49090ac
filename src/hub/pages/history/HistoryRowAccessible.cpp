#include "hub/pages/history/HistoryRowAccessible.h"

#include "hub/pages/history/HistoryPortalRow.h"

#include <mutex>

namespace {

QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("HistoryPortalRow"))
        if (auto* row = qobject_cast<HistoryPortalRow*>(object))
            return new HistoryRowAccessible(row);
    return nullptr;
}

}

HistoryRowAccessible::HistoryRowAccessible(HistoryPortalRow* row)
    : QAccessibleWidget(row, QAccessible::Grouping)
{
}

void HistoryRowAccessible::install()
{
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(&makeInterface); });
}

HistoryPortalRow* HistoryRowAccessible::row() const
{
    return static_cast<HistoryPortalRow*>(widget());
}

QStringList HistoryRowAccessible::actionNames() const
{
    QStringList names;
    for (const HistoryPortalRow::NamedAction& action : row()->namedActions())
        names.append(action.name);
    return names;
}

void HistoryRowAccessible::doAction(const QString& actionName)
{
    for (const HistoryPortalRow::NamedAction& action : row()->namedActions()) {
        if (action.name == actionName) {
            action.run();
            return;
        }
    }
}

QStringList HistoryRowAccessible::keyBindingsForAction(const QString&) const
{
    return {};
}
