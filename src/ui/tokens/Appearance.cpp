#include "ui/tokens/Appearance.h"

#include <QGuiApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {

// The override travels as a dynamic property, so it needs no registry that
// could outlive the widgets it names.
constexpr const char* overrideProperty = "vrlAppearance";

}

namespace Appearances {

Appearance of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(overrideProperty);
        if (value.isValid())
            return value.toInt() == int(Appearance::dark) ? Appearance::dark : Appearance::light;
    }
    return system();
}

void setOverride(QWidget* widget, std::optional<Appearance> appearance)
{
    widget->setProperty(overrideProperty, appearance ? QVariant(int(*appearance)) : QVariant());
    widget->update();
}

Appearance system()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Appearance::light;
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF()
        ? Appearance::dark
        : Appearance::light;
}

}
