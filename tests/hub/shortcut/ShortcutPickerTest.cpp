// The shortcut picker: its states drawn off-screen at 2x, light and dark, and
// a real window on the private desktop where the user clicks "Change
// shortcut", presses a combination on the keyboard and saves it.
#include "hub/shortcut/ShortcutPicker.h"
#include "hub/shortcut/ShortcutCaptureField.h"

#include "../onboarding/OnboardingViewFixture.h"

#include "../HubFixture.h"

#include "core/store/InMemoryDefaults.h"
#include "hub/onboarding/SetupGuideSheet.h"
#include "hub/settings/SettingsGeneralSection.h"
#include "hub/window/PortalModalStack.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "trigger/HotkeyMonitor.h"
#include "ui/controls/PortalPill.h"
#include "ui/type/FontLoader.h"

#include "support/EventLoopPump.h"
#include "../ContentSnapshot.h"
#include "support/Snapshot.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// X key codes of the keys the off-screen tests press (evdev code + 8).
constexpr quint32 xControlL = 37;
constexpr quint32 xAltL = 64;
constexpr quint32 xK = 45;

constexpr qint64 keyK = 40;

TriggerKey controlAltK()
{
    return TriggerKey::custom(keyK, TriggerKey::controlFlag | TriggerKey::optionFlag);
}

// Delivers a key to the field as the window would: the native scan code and
// key symbol, which the field reads through the platform's key reader.
void key(QWidget& field, bool press, quint32 xKeyCode, quint32 keysym)
{
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, 0, Qt::NoModifier, xKeyCode, keysym, 0);
    QCoreApplication::sendEvent(&field, &event);
}


struct PickerSurroundings {
    Settings settings{std::make_shared<InMemoryDefaults>()};
    // Never started: choosing only changes what it would act on.
    HotkeyMonitor monitor;
};

}

TEST(ShortcutPickerSnapshot, ShowingCapturingAndRefused)
{
    FontLoader::registerBundledFonts();
    L10n::use(L10n::resourcesRoot(), u"en"_s);
    PickerSurroundings around;

    ShortcutPicker showing(around.settings, nullptr, &around.monitor);
    expectContentSnapshot(showing, 420, u"shortcut-picker-showing"_s);

    ShortcutPicker capturing(around.settings, nullptr, &around.monitor);
    capturing.changeButton()->click();
    QWidget& field = *capturing.captureField();
    key(field, true, xControlL, 0xffe3); // Control_L
    key(field, true, xAltL, 0xffe9); // Alt_L
    key(field, true, xK, 'k');
    key(field, false, xK, 'k');
    key(field, false, xAltL, 0xffe9);
    key(field, false, xControlL, 0xffe3);
    ASSERT_EQ(capturing.captureField()->text(), controlAltK().shortName());
    EXPECT_EQ(capturing.captureField()->value(), controlAltK().shortName());
    EXPECT_TRUE(capturing.saveButton()->isEnabled());
    expectContentSnapshot(capturing, 420, u"shortcut-picker-capturing"_s);
    capturing.cancelButton()->click();

    ShortcutPicker refused(around.settings, nullptr, &around.monitor);
    refused.changeButton()->click();
    key(*refused.captureField(), true, xK, 'k');
    key(*refused.captureField(), false, xK, 'k');
    ASSERT_FALSE(refused.model().error().isEmpty()) << "a letter alone is no trigger";
    EXPECT_FALSE(refused.saveButton()->isEnabled());
    EXPECT_EQ(refused.captureField()->text(), u"Press your shortcut"_s) << "a refusal empties the field";
    expectContentSnapshot(refused, 420, u"shortcut-picker-refused"_s);
}

TEST(ShortcutPickerPlacement, ChoosingOnTheOnboardingCardSurvivesItsRebuildsButNotItsGoing)
{
    OnboardingViewFixture fixture({}, true);
    fixture.view->show();
    fixture.flow().advance();
    fixture.flow().advance();
    fixture.hearAudio();
    fixture.flow().advance();
    ASSERT_EQ(fixture.flow().step(), OnboardingStep::shortcut);
    auto* picker = fixture.view->findChild<ShortcutPicker*>();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(pumpUntil([&] { return picker->isVisible(); }));
    picker->changeButton()->click();
    ASSERT_TRUE(fixture.monitor.isChoosingShortcut());
    ASSERT_EQ(fixture.view->focusWidget(), picker->captureField());

    // A pressed trigger changes what the card shows, so the card is rebuilt.
    fixture.session.handleHotkey(HotkeyEvent::triggerDown(fixture.settings.triggerKey()));
    ASSERT_TRUE(fixture.session.shortcutIsDown());
    ASSERT_TRUE(drainMainQueue());
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(fixture.view->findChild<ShortcutPicker*>(), picker) << "the rebuilt card holds the same picker";
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(picker->model().isEditing());
    EXPECT_TRUE(fixture.monitor.isChoosingShortcut()) << "a rebuild does not end choosing";
    EXPECT_EQ(fixture.view->focusWidget(), picker->captureField()) << "the keys still go to the field";

    fixture.view->hide();
    ASSERT_TRUE(pumpUntil([&] { return !fixture.monitor.isChoosingShortcut(); }))
        << "a picker out of sight leaves dictation paused";
    EXPECT_FALSE(picker->model().isEditing());
}

TEST(ShortcutPickerPlacement, TheGeneralSectionHoldsThePickerAndItsFnGuideClosesItself)
{
    L10n::use(L10n::resourcesRoot(), u"en"_s);
    HubFixture fixture;
    fixture.settings.setTriggerKey(TriggerKey::fn);
    PortalModalStack modal;
    HotkeyMonitor monitor;
    HubContext context = fixture.context();
    context.settingsServices.shortcutPicker
        = [&]() -> QWidget* { return new ShortcutPicker(fixture.settings, nullptr, &monitor); };
    context.settingsServices.fnSetupGuide = [](std::function<void()> dismiss) -> QWidget* {
        return new SetupGuideSheet(SetupGuideKind::fnKey, false, std::move(dismiss));
    };
    SettingsGeneralSection general(context, &modal);
    auto* picker = general.findChild<ShortcutPicker*>();
    ASSERT_TRUE(picker) << "the Shortcut row holds the picker";
    EXPECT_EQ(picker->shownTrigger(), TriggerKey::fn.shortName());
    fixture.settings.setTriggerKey(TriggerKey::rightOption);
    EXPECT_EQ(picker->shownTrigger(), TriggerKey::rightOption.shortName()) << "the cap follows the setting";

    fixture.settings.setTriggerKey(TriggerKey::fn);
    auto* open = general.findChild<QAbstractButton*>(u"settings-fn-guide"_s);
    ASSERT_TRUE(open);
    open->click();
    ASSERT_TRUE(modal.isPresenting(SettingsGeneralSection::fnGuideSheet));
    QWidget* sheet = modal.sheets().value(SettingsGeneralSection::fnGuideSheet);
    ASSERT_TRUE(sheet);
    auto* done = sheet->findChild<QAbstractButton*>(u"onboarding-guide-done"_s);
    ASSERT_TRUE(done);
    done->click();
    EXPECT_FALSE(modal.isPresenting(SettingsGeneralSection::fnGuideSheet)) << "Done closes the guide";
}

// Xlib's macros (KeyPress among them) would clash with what comes above.
#include "../HubDesktopTest.h"

namespace {

struct ShortcutPickerDesktop : HubDesktopTest {
    // Points at the widget until it sees the pointer (the window manager may
    // still be placing the window), then clicks it.
    bool click(QWidget& widget)
    {
        // From outside first, so the widget sees the pointer arrive.
        const QPoint outside = widget.mapToGlobal(QPoint(-4, -4));
        XTestFakeMotionEvent(user, -1, outside.x(), outside.y(), CurrentTime);
        XSync(user, False);
        pumpUntil([&] { return !widget.underMouse(); });
        const bool over = pumpUntil([&] {
            const QPoint centre = widget.mapToGlobal(widget.rect().center());
            XTestFakeMotionEvent(user, -1, centre.x(), centre.y(), CurrentTime);
            XSync(user, False);
            QCoreApplication::processEvents();
            return widget.underMouse();
        });
        XTestFakeButtonEvent(user, 1, True, CurrentTime);
        XTestFakeButtonEvent(user, 1, False, CurrentTime);
        XSync(user, False);
        return over;
    }
};

}

TEST_F(ShortcutPickerDesktop, RecordsTheKeysPressedAndSavesThemWhileDictationWaits)
{
    PickerSurroundings around;
    const TriggerKey before = around.settings.triggerKey();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* picker = new ShortcutPicker(around.settings, nullptr, &around.monitor);
    column->addWidget(picker);
    column->addStretch(1);
    window.resize(460, 300);
    window.show();
    // A window manager that has only just started may miss the first request.
    ASSERT_TRUE(pumpUntil([&] {
        if (!window.isActiveWindow())
            window.activateWindow();
        return window.isActiveWindow();
    })) << "the window never became active";

    ASSERT_TRUE(click(*picker->changeButton()));
    ASSERT_TRUE(pumpUntil([&] { return around.monitor.isChoosingShortcut(); }))
        << "choosing did not pause the trigger keys";
    ASSERT_TRUE(pumpUntil([&] { return picker->captureField()->hasFocus(); })) << "the field did not take the keys";

    chord({XK_Control_L, XK_Alt_L, XK_k});
    ASSERT_TRUE(pumpUntil([&] { return picker->saveButton()->isEnabled(); }))
        << "no combination recorded; the field shows " << picker->captureField()->text().toStdString();
    EXPECT_EQ(picker->captureField()->text(), controlAltK().shortName());
    EXPECT_EQ(around.settings.triggerKey(), before) << "nothing is saved before Save";

    ASSERT_TRUE(click(*picker->saveButton()));
    ASSERT_TRUE(pumpUntil([&] { return around.settings.triggerKey() == controlAltK(); }))
        << "Save did not write the trigger: " << picker->model().error().toStdString();
    EXPECT_FALSE(around.monitor.isChoosingShortcut()) << "dictation resumes after Save";
    EXPECT_FALSE(picker->captureField()->isVisible());
    EXPECT_EQ(picker->shownTrigger(), controlAltK().shortName());

    // Escape in the field cancels: nothing changes and dictation resumes.
    ASSERT_TRUE(click(*picker->changeButton()));
    ASSERT_TRUE(pumpUntil([&] { return picker->captureField()->hasFocus(); }));
    ASSERT_TRUE(around.monitor.isChoosingShortcut());
    chord({XK_Escape});
    ASSERT_TRUE(pumpUntil([&] { return !picker->model().isEditing(); })) << "Escape did not close the picker";
    EXPECT_FALSE(around.monitor.isChoosingShortcut());
    EXPECT_EQ(around.settings.triggerKey(), controlAltK());

    // Another application taking the keyboard ends choosing too.
    ASSERT_TRUE(click(*picker->changeButton()));
    ASSERT_TRUE(pumpUntil([&] { return around.monitor.isChoosingShortcut(); }));
    const Window other = XCreateSimpleWindow(user, DefaultRootWindow(user), 0, 0, 200, 200, 0, 0, 0);
    XMapRaised(user, other);
    XSync(user, False);
    ASSERT_TRUE(pumpUntil([&] {
        XWindowAttributes attributes;
        XGetWindowAttributes(user, other, &attributes);
        if (attributes.map_state == IsViewable)
            XSetInputFocus(user, other, RevertToParent, CurrentTime);
        XSync(user, False);
        return !picker->model().isEditing();
    })) << "choosing outlived the application losing the keyboard";
    EXPECT_FALSE(around.monitor.isChoosingShortcut());
    XDestroyWindow(user, other);
    XSync(user, False);
}
