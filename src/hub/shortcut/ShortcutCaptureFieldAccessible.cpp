#include "hub/shortcut/ShortcutCaptureFieldAccessible.h"

#include "hub/shortcut/ShortcutCaptureField.h"
#include "product/L10n.h"
#include "product/SharedProduct.h"

#include <mutex>

namespace {

QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("ShortcutCaptureField"))
        if (auto* field = qobject_cast<ShortcutCaptureField*>(object))
            return new ShortcutCaptureFieldAccessible(field);
    return nullptr;
}

}

ShortcutCaptureFieldAccessible::ShortcutCaptureFieldAccessible(ShortcutCaptureField* field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{
}

void ShortcutCaptureFieldAccessible::install()
{
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(&makeInterface); });
}

ShortcutCaptureField* ShortcutCaptureFieldAccessible::field() const
{
    return static_cast<ShortcutCaptureField*>(widget());
}

QString ShortcutCaptureFieldAccessible::text(QAccessible::Text kind) const
{
    switch (kind) {
    case QAccessible::Name:
        return L10n::show(SharedProduct::Copy::shortcutCapturePrompt);
    case QAccessible::Value:
        return field()->value();
    default:
        return QAccessibleWidget::text(kind);
    }
}

QAccessible::State ShortcutCaptureFieldAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    return state;
}
