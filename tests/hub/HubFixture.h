#pragma once
// A main window's surroundings for tests: settings in memory, a history
// store in a temporary folder filled with a given number of dictations, a
// routing state and a virtual clock; nothing live.
#include "history/History.h"
#include "hub/window/HubContext.h"
#include "navigation/UIState.h"
#include "product/Settings.h"

#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <memory>

struct HubFixture {
    QTemporaryDir folder;
    VirtualClock clock;
    Settings settings{std::make_shared<InMemoryDefaults>()};
    UIState ui;
    std::unique_ptr<History> history;
    QStringList copied;
    // Noon of a fixed day, so relative times and day titles never move.
    QDateTime now{QDate(2026, 10, 14), QTime(12, 0), QTimeZone::systemTimeZone()};

    // `count` dictations, one every 37 minutes back from `now`, every third
    // one a translation, every fifth with a differing spoken text.
    explicit HubFixture(int count = 0)
    {
        history = std::make_unique<History>(folder.filePath(QStringLiteral("history.json")));
        for (int index = count - 1; index >= 0; --index) {
            HistoryItem item;
            item.id = QStringLiteral("item-%1").arg(index);
            item.date = now.addSecs(-37 * 60 * qint64(index)).toUTC();
            item.text = QStringLiteral("Dictation number %1 about the quarterly planning meeting and its follow-ups.")
                            .arg(index);
            item.raw = index % 5 == 0 ? QStringLiteral("um dictation number %1").arg(index) : item.text;
            item.mode = index % 3 == 0 ? QStringLiteral("translate→fr") : QStringLiteral("clean");
            item.app = QStringLiteral("Notes");
            history->append(item);
        }
        settings.setHasCompletedSetup(true);
    }
    ~HubFixture() { history->flush(); }

    HubContext context()
    {
        HubContext context;
        context.settings = &settings;
        context.ui = &ui;
        context.history = history.get();
        context.clock = &clock;
        context.now = now;
        context.installedVersion = QStringLiteral("1.1.22");
        context.copyText = [this](const QString& text) { copied.append(text); };
        return context;
    }
};
