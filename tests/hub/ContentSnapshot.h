#pragma once
// A view's snapshot as tall as its content at a given width, in light and
// dark, against the stored hub references.
#include "support/Snapshot.h"

#include <QCoreApplication>
#include <QLayout>
#include <QWidget>
#include <gtest/gtest.h>

inline void expectContentSnapshot(QWidget& view, int width, const QString& name)
{
    // Shown as a window that never reaches the screen, so its layouts work
    // as on screen; then as tall as its content at that width.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QLayout* layout = view.layout();
        const int height
            = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : view.sizeHint().height();
        view.resize(width, height);
        if (layout)
            layout->activate();
    }
    for (Appearance look : {Appearance::light, Appearance::dark}) {
        const QString suffix = look == Appearance::light ? QStringLiteral("-light") : QStringLiteral("-dark");
        EXPECT_TRUE(Snapshot::matches(Snapshot::render(view, look), QStringLiteral("hub"), name + suffix));
    }
}
