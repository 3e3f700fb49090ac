// The dictionary page on the private desktop, driven by the keyboard: a new
// word is added through the word sheet and shows up as a chip, saved in the
// settings at once.
#include "hub/pages/dictionary/DictionaryChipView.h"
#include "hub/pages/dictionary/DictionaryPortalPage.h"
#include "hub/pages/dictionary/DictionaryWordField.h"
#include "hub/pages/dictionary/DictionaryWordSheet.h"
#include "hub/window/HubMainWindow.h"
#include "hub/window/PortalModalStack.h"
#include "hub/window/PortalView.h"

#include "core/store/InMemoryDefaults.h"
#include "support/EventLoopPump.h"

#include "HubFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <gtest/gtest.h>

#include "HubDesktopTest.h"

using namespace Qt::StringLiterals;

namespace {

struct DictionaryPageDesktop : HubDesktopTest {
    void type(const QString& text)
    {
        for (const QChar c : text) {
            if (c.isUpper())
                chord({XK_Shift_L, KeySym(c.toLower().unicode())});
            else
                chord({KeySym(c.unicode())});
        }
    }
};

}

TEST_F(DictionaryPageDesktop, AddsAWordThroughTheWordSheet)
{
    HubFixture fixture;
    fixture.settings.setDictionaryText(u"Lorvik"_s);
    auto frames = std::make_shared<InMemoryDefaults>();
    PortalModalStack modal;
    auto window = std::make_unique<HubMainWindow>(fixture.context(), &modal, frames);
    window->present();
    ASSERT_TRUE(pumpUntil([&] { return window->isActiveWindow(); })) << "the window never became active";

    chord({XK_Control_L, XK_3});
    DictionaryPortalPage* page = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (page = qobject_cast<DictionaryPortalPage*>(window->view().currentPage())); }));
    EXPECT_EQ(page->chips().size(), 1);

    // "New word" by the keyboard: focus it and press Space.
    auto* newWord = page->findChild<QAbstractButton*>(u"dictionary-new-word"_s);
    ASSERT_TRUE(newWord);
    newWord->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(pumpUntil([&] { return newWord->hasFocus(); }));
    chord({XK_space});
    DictionaryWordSheet* sheet = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (sheet = window->findChild<DictionaryWordSheet*>()) != nullptr; }));
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == static_cast<QWidget*>(sheet->wordField()); }))
        << "the word field never took the focus";

    type(u"Qenta"_s);
    ASSERT_TRUE(pumpUntil([&] { return sheet->draft().text == u"Qenta"_s; }));
    EXPECT_TRUE(sheet->evaluation().canSubmit());
    chord({XK_Return});

    ASSERT_TRUE(pumpUntil([&] { return fixture.settings.dictionaryText() == u"Lorvik\nQenta"_s; }));
    ASSERT_TRUE(pumpUntil([&] { return !modal.isPresenting(u"dictionary-word"_s); }));
    ASSERT_TRUE(pumpUntil([&] { return page->chips().size() == 2; }));
    EXPECT_EQ(page->flashID(), u"manual-qenta"_s);
    // The closed sheet is released on a later turn.
    ASSERT_TRUE(pumpUntil([&] { return window->findChild<DictionaryWordSheet*>() == nullptr; }));

    // A second sheet refuses the same word and Escape closes it unchanged.
    newWord->setFocus(Qt::TabFocusReason);
    chord({XK_space});
    ASSERT_TRUE(pumpUntil([&] { return (sheet = window->findChild<DictionaryWordSheet*>()) != nullptr; }));
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == static_cast<QWidget*>(sheet->wordField()); }));
    type(u"qenta"_s);
    ASSERT_TRUE(pumpUntil([&] { return sheet->wordNote() == u"This word is already in your dictionary."_s; }));
    chord({XK_Return});
    chord({XK_Escape});
    ASSERT_TRUE(pumpUntil([&] { return !modal.isPresenting(u"dictionary-word"_s); }));
    EXPECT_EQ(fixture.settings.dictionaryText(), u"Lorvik\nQenta"_s);
}
