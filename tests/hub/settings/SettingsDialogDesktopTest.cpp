// The settings dialog in the main window on the private desktop, driven by
// real key presses: Ctrl+, opens it on General, the arrow keys move between
// sections, Tab and Space flip a switch (saved at once), Escape closes it.
#include "hub/settings/SettingsDialog.h"
#include "hub/settings/SettingsNavItem.h"
#include "hub/settings/SettingsSectionPage.h"
#include "hub/window/HubMainWindow.h"
#include "hub/window/PortalModalStack.h"
#include "hub/window/PortalView.h"

#include "support/EventLoopPump.h"

#include "../HubFixture.h"

#include <QApplication>
#include <gtest/gtest.h>

#include "../HubDesktopTest.h"

using namespace Qt::StringLiterals;

namespace {

// The dialog inside the window (it declares no meta-object of its own, so
// findChild cannot tell it from other widgets).
SettingsDialog* dialogIn(const QWidget& window)
{
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (auto* dialog = dynamic_cast<SettingsDialog*>(child))
            return dialog;
    }
    return nullptr;
}

using SettingsDialogDesktop = HubDesktopTest;

}

TEST_F(SettingsDialogDesktop, OpensMovesTogglesAndClosesByKeyboard)
{
    HubFixture fixture(5);
    PortalModalStack modal;
    auto window = std::make_unique<HubMainWindow>(fixture.context(), &modal, nullptr);
    window->present();
    ASSERT_TRUE(pumpUntil([&] { return window->isActiveWindow(); })) << "the window never became active";

    chord({XK_Control_L, XK_comma});
    SettingsDialog* dialog = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (dialog = dialogIn(*window)) != nullptr; }))
        << "Ctrl+, opened no settings dialog";
    EXPECT_EQ(modal.navigation().section, SettingsSection::general);
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == dialog->navItem(SettingsSection::general); }))
        << "focus did not start on the selected section";

    chord({XK_Down});
    ASSERT_TRUE(pumpUntil([&] { return modal.navigation().section == SettingsSection::dictation; }));
    EXPECT_EQ(QApplication::focusWidget(), dialog->navItem(SettingsSection::dictation));
    chord({XK_Up});
    ASSERT_TRUE(pumpUntil([&] { return modal.navigation().section == SettingsSection::general; }));
    chord({XK_Up});
    ASSERT_TRUE(pumpUntil([&] { return modal.navigation().section == SettingsSection::account; }));
    ASSERT_TRUE(dialog->accountPage()) << "visiting Account mounts its page";
    chord({XK_Down});
    ASSERT_TRUE(pumpUntil([&] { return modal.navigation().section == SettingsSection::general; }));
    EXPECT_TRUE(dialog->accountPage()->isHidden()) << "Account stays mounted but out of sight";

    // Tab to the paste-last switch, then Space flips it and the setting follows at once.
    ASSERT_TRUE(fixture.settings.pasteLastShortcut());
    for (int presses = 0; presses < 40; ++presses) {
        QWidget* before = QApplication::focusWidget();
        if (before && before->objectName() == u"settings-paste-last"_s)
            break;
        chord({XK_Tab});
        pumpUntil([&] { return QApplication::focusWidget() != before; });
    }
    ASSERT_TRUE(QApplication::focusWidget());
    ASSERT_EQ(QApplication::focusWidget()->objectName(), u"settings-paste-last"_s);
    chord({XK_space});
    ASSERT_TRUE(pumpUntil([&] { return !fixture.settings.pasteLastShortcut(); })) << "Space did not flip the switch";

    chord({XK_Escape});
    ASSERT_TRUE(pumpUntil([&] { return !modal.navigation().settingsOpen(); })) << "Escape did not close settings";
    ASSERT_TRUE(pumpUntil([&] { return dialogIn(*window) == nullptr; }));
}
