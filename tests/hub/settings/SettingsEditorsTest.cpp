// The smaller settings editors: the language picker, the quick-switch
// translation languages, the fn-key notice, the rewrite prompt and the reset
// row, through their models and widgets as the user drives them.
#include "hub/settings/editors/FnConflict.h"
#include "hub/settings/editors/FnConflictNotice.h"
#include "hub/settings/editors/LanguagePickerModel.h"
#include "hub/settings/editors/LanguagePickerView.h"
#include "hub/settings/editors/ResetAppSection.h"
#include "hub/settings/editors/RewritePromptEditor.h"
#include "hub/settings/editors/TranslationFavorites.h"
#include "hub/settings/editors/TranslationFavoritesEditor.h"
#include "ui/hub/HubGlyphButton.h"

#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"
#include "product/LanguageSummary.h"
#include "product/Settings.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubPillButton.h"

#include "support/EventLoopPump.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

struct Stores {
    Settings settings{std::make_shared<InMemoryDefaults>()};
};

}

TEST(LanguagePickerTest, SearchTicksAndSummary)
{
    Stores stores;
    stores.settings.setDictationLanguages({u"en"_s});
    LanguagePickerModel model;
    model.load(stores.settings);

    const qsizetype all = DictationLanguage::all().size();
    model.setSearch(u"   "_s);
    EXPECT_EQ(model.filteredLanguages().size(), all);
    for (const QString& search : {u"german"_s, u"GERMAN"_s, u"deu"_s, u"de"_s}) {
        model.setSearch(search);
        bool found = false;
        for (const DictationLanguage& language : model.filteredLanguages())
            found |= language.code == u"de"_s;
        EXPECT_TRUE(found) << search.toStdString();
    }

    model.setSelected(u"de"_s, true);
    model.setSelected(u"en"_s, false);
    EXPECT_EQ(model.selected(), QStringList{u"de"_s});
    model.setSelected(u"en"_s, true);
    model.setSelected(u"en"_s, true);
    EXPECT_EQ(model.selected(), (QStringList{u"de"_s, u"en"_s}));
    EXPECT_FALSE(model.showsChineseWriting());
    model.setSelected(u"zh"_s, true);
    EXPECT_TRUE(model.showsChineseWriting());

    const QStringList ticked = model.selected();
    for (const QString& code : ticked)
        model.setSelected(code, false);
    EXPECT_EQ(model.summary(), u"Choose at least one language."_s);
    EXPECT_FALSE(model.save(stores.settings));
    EXPECT_EQ(stores.settings.dictationLanguages(), QStringList{u"en"_s});

    EXPECT_EQ(languageSummary({}), QString());
    EXPECT_EQ(languageSummary({u"de"_s}), u"Deutsch"_s);
    EXPECT_EQ(languageSummary({u"en"_s, u"es"_s}), u"English, Español"_s);
    EXPECT_EQ(languageSummary({u"en"_s, u"es"_s, u"fr"_s, u"de"_s}), u"English, Español +2"_s);
    EXPECT_EQ(languageSummary({u"xx"_s}), u"xx"_s);
}

TEST(LanguagePickerTest, OnlyDoneStoresTheChoice)
{
    Stores stores;
    stores.settings.setDictationLanguages({u"en"_s});
    int dismissed = 0;
    {
        LanguagePickerView picker(stores.settings, [&] { ++dismissed; });
        picker.checkbox(u"de"_s)->click();
        picker.checkbox(u"zh"_s)->click();
        EXPECT_TRUE(picker.chineseRow()->isVisibleTo(&picker));
        picker.cancelButton()->click();
    }
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(stores.settings.dictationLanguages(), QStringList{u"en"_s});

    LanguagePickerView picker(stores.settings, [&] { ++dismissed; });
    picker.checkbox(u"en"_s)->click();
    EXPECT_FALSE(picker.doneButton()->isEnabled());
    QTest::keyClick(&picker, Qt::Key_Return); // nothing to store: stays open
    EXPECT_EQ(dismissed, 1);
    picker.checkbox(u"de"_s)->click();
    picker.checkbox(u"en"_s)->click();
    QTest::keyClick(&picker, Qt::Key_Return);
    EXPECT_EQ(dismissed, 2);
    EXPECT_EQ(stores.settings.dictationLanguages(), (QStringList{u"de"_s, u"en"_s}));
}

TEST(TranslationFavoritesTest, AddingAndRemovingKeepTheOrderAndTheLimit)
{
    Stores stores;
    stores.settings.setTranslationFavorites({u"fr"_s, u"xx"_s, u"fr"_s, u"de"_s, u"ja"_s, u"es"_s, u"it"_s});
    EXPECT_EQ(stores.settings.translationFavorites(), (QStringList{u"fr"_s, u"de"_s, u"ja"_s, u"es"_s}));

    TranslationFavoritesEditor editor(stores.settings, SettingsLook::portal);
    EXPECT_FALSE(editor.addButton()->isEnabled());
    ASSERT_EQ(editor.removeButtons().size(), 4);
    editor.removeButtons().at(0)->click();
    EXPECT_EQ(stores.settings.translationFavorites(), (QStringList{u"de"_s, u"ja"_s, u"es"_s}));
    EXPECT_TRUE(editor.addButton()->isEnabled());

    // The removed language is offered again at its built-in place.
    const auto offered = TranslationFavorites::available(stores.settings.translationFavorites());
    QStringList codes;
    for (const TranslationLanguage& language : offered)
        codes.append(language.code);
    EXPECT_LT(codes.indexOf(u"fr"_s), codes.indexOf(u"pt"_s));
    EXPECT_FALSE(codes.contains(u"de"_s));
    EXPECT_EQ(TranslationFavorites::menuTitle(TranslationLanguage::find(u"en"_s)), u"English \u00B7 English"_s);
    EXPECT_EQ(TranslationFavorites::added({u"de"_s}, u"en"_s), (QStringList{u"de"_s, u"en"_s}));
    EXPECT_EQ(TranslationFavorites::removed({u"de"_s, u"en"_s, u"de"_s}, u"de"_s), QStringList{u"en"_s});

    // The older design's chips end in a bare cross that removes the same way.
    TranslationFavoritesEditor hub(stores.settings, SettingsLook::hub);
    ASSERT_EQ(hub.removeButtons().size(), 3);
    auto* cross = dynamic_cast<HubGlyphButton*>(hub.removeButtons().at(1));
    ASSERT_TRUE(cross);
    EXPECT_EQ(cross->toolTip(), u"Remove"_s);
    EXPECT_EQ(cross->accessibleName(), u"Remove Japanese from quick-switch languages"_s);
    cross->click();
    EXPECT_EQ(stores.settings.translationFavorites(), (QStringList{u"de"_s, u"es"_s}));
}

TEST(FnConflictTest, WarnsOnlyForFnWhereTheDesktopAssignsTheKey)
{
    const TriggerKey rightOption = TriggerKey::rightOption;
    struct Case {
        TriggerKey trigger;
        bool hasSetting;
        std::optional<int> action;
        bool warns;
    };
    const Case cases[] = {
        {TriggerKey::fn, true, 0, false},
        {TriggerKey::fn, true, 2, true},
        {TriggerKey::fn, true, std::nullopt, true},
        {rightOption, true, 2, false},
        {TriggerKey::fn, false, std::nullopt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FnConflict::warns(c.trigger, c.hasSetting, c.action), c.warns)
            << c.trigger.rawValue().toStdString() << ' ' << c.hasSetting << ' ' << c.action.value_or(-1);
}

TEST(FnConflictTest, TheNoticeFollowsTheDesktopSettingOnItsTimer)
{
    Stores stores;
    VirtualClock clock;
    int action = 2;
    FnConflictNotice::Desktop desktop;
    desktop.hasSetting = true;
    desktop.fnAction = [&] { return std::optional<int>(action); };
    FnConflictNotice notice(stores.settings, SettingsLook::portal, desktop, &clock);
    EXPECT_TRUE(notice.warningView()->isVisibleTo(&notice));
    action = 0;
    clock.advance(1400ms);
    EXPECT_TRUE(notice.warningView()->isVisibleTo(&notice));
    clock.advance(100ms);
    EXPECT_FALSE(notice.warningView()->isVisibleTo(&notice));
    stores.settings.setTriggerKey(TriggerKey::rightOption);
    action = 2;
    clock.advance(1500ms);
    EXPECT_FALSE(notice.warningView()->isVisibleTo(&notice));
}

TEST(RewritePromptEditorTest, SavesTheDraftOnlyOnSave)
{
    Stores stores;
    const QString builtIn = u"Rewrite the dictation clearly."_s;
    stores.settings.setRewritePromptOverride(u"\n\n  My own rules.  \n"_s);
    int dismissed = 0;
    RewritePromptEditor editor(stores.settings, builtIn, [&] { ++dismissed; });
    EXPECT_EQ(editor.editor()->toPlainText(), u"My own rules."_s);

    editor.editor()->setPlainText(u"   "_s);
    EXPECT_FALSE(editor.saveButton()->isEnabled());
    EXPECT_TRUE(editor.blankNote()->isVisibleTo(&editor));
    editor.restoreButton()->click();
    EXPECT_EQ(editor.editor()->toPlainText(), builtIn);
    EXPECT_TRUE(editor.saveButton()->isEnabled());
    EXPECT_FALSE(editor.blankNote()->isVisibleTo(&editor));
    EXPECT_EQ(stores.settings.rewritePromptOverride().trimmed(), u"My own rules."_s); // not yet saved

    editor.editor()->setPlainText(u"  "_s + builtIn + u"\n"_s);
    editor.saveButton()->click();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(stores.settings.rewritePromptOverride(), QString()); // follows the built-in text

    RewritePromptEditor again(stores.settings, builtIn, [&] { ++dismissed; });
    again.editor()->setPlainText(u"Short and plain."_s);
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 2);
    EXPECT_EQ(stores.settings.rewritePromptOverride(), QString());
}

TEST(ResetAppSectionTest, OnlyTheConfirmedResetIsRequested)
{
    int requests = 0;
    {
        ResetAppSection disabled(true, [&] { ++requests; });
        disabled.resetButton()->click();
        EXPECT_EQ(disabled.confirmation(), nullptr);
    }
    ResetAppSection row(false, [&] { ++requests; });
    row.resetButton()->click();
    ASSERT_NE(row.confirmation(), nullptr);
    // Return chooses Cancel.
    QTest::keyClick(row.confirmation(), Qt::Key_Return);
    ASSERT_TRUE(pumpUntil([&] { return row.confirmation() == nullptr; }));
    EXPECT_EQ(requests, 0);

    row.resetButton()->click();
    ASSERT_NE(row.confirmation(), nullptr);
    QAbstractButton* reset = nullptr;
    for (QAbstractButton* button : row.confirmation()->buttons())
        if (button->text() == u"Reset and quit"_s)
            reset = button;
    ASSERT_NE(reset, nullptr);
    reset->click();
    ASSERT_TRUE(pumpUntil([&] { return row.confirmation() == nullptr; }));
    EXPECT_EQ(requests, 1);
}
