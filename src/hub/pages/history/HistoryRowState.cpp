#include "hub/pages/history/HistoryRowState.h"

#include "hub/window/HubContext.h"
#include "ui/controls/PortalToastMessage.h"
#include "ui/environment/PortalEnvironment.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

void HistoryRowState::forget(const QString& id)
{
    expanded.remove(id);
    showingOriginal.remove(id);
}

void HistoryRowState::clear()
{
    expanded.clear();
    showingOriginal.clear();
}

HistoryPortalRow::Actions HistoryRowState::actions(const QString& id, QWidget* page, const HubContext& context,
                                                   std::function<void()> rebuild, std::function<void()> remove)
{
    const auto flip = [](QSet<QString>& set, const QString& id) {
        if (!set.remove(id))
            set.insert(id);
    };
    HistoryPortalRow::Actions actions;
    actions.toggleExpanded = [this, id, flip, rebuild] {
        flip(expanded, id);
        rebuild();
    };
    actions.toggleOriginal = [this, id, flip, rebuild] {
        flip(showingOriginal, id);
        rebuild();
    };
    actions.remove = std::move(remove);
    actions.copyText = context.copyText ? context.copyText
                                        : [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
    QPointer<QWidget> self(page);
    actions.toast = [self](const QString& text) {
        if (self)
            if (auto show = PortalEnvironment::of(self).showToast)
                show(PortalToastMessage(text, {}, std::nullopt, false, nullptr));
    };
    return actions;
}
