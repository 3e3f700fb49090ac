#include "hub/pages/dictionary/DictionaryMenuEntry.h"

#include "product/L10n.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/tokens/PortalColor.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {
QIcon glyphIcon(const QString& name, const QColor& colour)
{
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PortalGlyph::paint(painter, name, QRectF(1, 1, 14, 14), colour);
    return QIcon(pixmap);
}
}

QMenu* DictionaryMenuEntry::menu(const std::vector<std::optional<DictionaryMenuEntry>>& entries, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& entry : entries) {
        if (!entry) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(L10n::show(entry->title));
        action->setEnabled(entry->enabled);
        // Destructive entries are red only while they can be chosen.
        const bool red = entry->destructive && entry->enabled;
        const QColor ink = red ? QColor(0xD0, 0x32, 0x2B) : menu->palette().color(QPalette::WindowText);
        if (entry->glyph)
            action->setIcon(glyphIcon(*entry->glyph, ink));
        action->setProperty("destructive", red);
        const std::function<void()> run = entry->action;
        QObject::connect(action, &QAction::triggered, menu, [run] {
            if (run)
                run();
        });
    }
    return menu;
}

QMenu* DictionaryMenuEntry::popUp(const std::vector<std::optional<DictionaryMenuEntry>>& entries, QWidget* anchor)
{
    if (!anchor || !anchor->window() || !anchor->isVisible())
        return nullptr;
    QMenu* built = menu(entries, anchor);
    built->popup(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)));
    return built;
}
