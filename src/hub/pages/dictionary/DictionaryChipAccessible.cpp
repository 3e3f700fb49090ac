#include "hub/pages/dictionary/DictionaryChipAccessible.h"

#include "hub/pages/dictionary/DictionaryChipView.h"

#include <mutex>

namespace {

QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("DictionaryChipView"))
        if (auto* chip = qobject_cast<DictionaryChipView*>(object))
            return new DictionaryChipAccessible(chip);
    return nullptr;
}

}

DictionaryChipAccessible::DictionaryChipAccessible(DictionaryChipView* chip)
    : QAccessibleWidget(chip, QAccessible::Grouping)
{
}

void DictionaryChipAccessible::install()
{
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(&makeInterface); });
}

DictionaryChipView* DictionaryChipAccessible::chip() const
{
    return static_cast<DictionaryChipView*>(widget());
}

QStringList DictionaryChipAccessible::actionNames() const
{
    QStringList names;
    for (const DictionaryChipView::NamedAction& action : chip()->namedActions())
        names.append(action.name);
    return names;
}

void DictionaryChipAccessible::doAction(const QString& actionName)
{
    for (const DictionaryChipView::NamedAction& action : chip()->namedActions()) {
        if (action.name == actionName) {
            chip()->runMenuAction(action.action);
            return;
        }
    }
}

QStringList DictionaryChipAccessible::keyBindingsForAction(const QString&) const
{
    return {};
}
