#include "ui/environment/PortalScrollAnchor.h"

#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* anchorProperty = "vrlPortalScrollAnchor";

QWidget* findIn(const QWidget* parent, const QString& id)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // A hidden part is not drawn, so it names nothing.
        if (!widget || widget->isWindow() || widget->isHidden())
            continue;
        if (widget->property(anchorProperty).toString() == id)
            return widget;
        if (QWidget* inner = findIn(widget, id))
            return inner;
    }
    return nullptr;
}

}

void PortalScrollAnchor::attach(QWidget* view, const QString& id)
{
    view->setProperty(anchorProperty, id);
}

QWidget* PortalScrollAnchor::find(const QWidget* content, const QString& id)
{
    return content ? findIn(content, id) : nullptr;
}

std::optional<double> PortalScrollAnchor::top(const QWidget* content, const QString& id)
{
    const QWidget* view = find(content, id);
    if (!view)
        return std::nullopt;
    return double(view->mapTo(content, QPoint(0, 0)).y());
}
