#pragma once
// The cards of the home page, each built from its pure model: the title
// block, the setup card, the shortcuts card and the learning card.
#include "hub/pages/home/HomeHeadline.h"
#include "hub/pages/home/HomeModels.h"

#include <QWidget>
#include <functional>

class Settings;

namespace HomeCards {
QWidget* titleBlock(const HomeHeadline& headline);
QWidget* sideHeading(const QString& title);
// `open` opens a row's settings section; `checkSetup` opens the setup guide.
QWidget* setupCard(const QList<HomeSetupItem>& items, std::function<void(SettingsSection)> open,
                   std::function<void()> checkSetup);
QWidget* shortcutsCard(const QList<HomeShortcutRow>& rows);
struct LearningActions {
    std::function<void()> review;
    std::function<void()> turnOn;
};
QWidget* learningCard(const HomeLearning::State& state, LearningActions actions);
}
