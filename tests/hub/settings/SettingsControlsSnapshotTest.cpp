// The new settings controls drawn off-screen at 2x, light and dark, in a
// fixed state, against stored reference images.
#include "ConnectionSettingsFixture.h"

#include "hub/pages/history/SavedRecordingsCard.h"
#include "hub/settings/editors/FnConflictNotice.h"
#include "hub/settings/editors/LanguagePickerView.h"
#include "hub/settings/editors/ResetAppSection.h"
#include "hub/settings/editors/RewritePromptEditor.h"
#include "hub/settings/editors/TranslationFavoritesEditor.h"
#include "product/L10n.h"
#include "ui/type/FontLoader.h"

#include "../ContentSnapshot.h"
#include "support/Snapshot.h"

#include <QCoreApplication>
#include <QLayout>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {


class SettingsControlsSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FontLoader::registerBundledFonts();
        L10n::use(L10n::resourcesRoot(), u"en"_s);
    }
    ConnectionSettingsFixture fixture;
};

}

TEST_F(SettingsControlsSnapshotTest, KeyFields)
{
    for (SettingsLook look : {SettingsLook::hub, SettingsLook::portal}) {
        KeyFieldServices services;
        services.settings = &fixture.settings;
        services.keys = &fixture.keys;
        services.clipboardText = [] { return std::optional<QString>(u"sk-abcdefghijklmnop1234"_s); };
        KeyField field({.account = u"openai"_s,
                        .title = u"OpenAI"_s,
                        .help = u"Audio and text are sent to OpenAI when you dictate."_s,
                        .required = true},
                       look, services);
        field.paste(); // a draft, unsaved, masked
        expectContentSnapshot(field, 520, look == SettingsLook::hub ? u"key-field-hub"_s : u"key-field-portal"_s);
    }
}

TEST_F(SettingsControlsSnapshotTest, TranslationFavorites)
{
    fixture.settings.setTranslationFavorites({u"de"_s, u"ja"_s, u"fr"_s});
    for (SettingsLook look : {SettingsLook::hub, SettingsLook::portal}) {
        TranslationFavoritesEditor editor(fixture.settings, look);
        expectContentSnapshot(editor, 520,
                       look == SettingsLook::hub ? u"translation-favorites-hub"_s : u"translation-favorites-portal"_s);
    }
}

TEST_F(SettingsControlsSnapshotTest, SheetsAndRows)
{
    {
        ResetAppSection row(false, [] {});
        expectContentSnapshot(row, 560, u"reset-app-row"_s);
    }
    {
        RewritePromptEditor editor(fixture.settings, u"Rewrite the dictation into clear, well-structured text."_s,
                                   [] {});
        expectContentSnapshot(editor, RewritePromptEditor::size.width(), u"rewrite-prompt-editor"_s);
    }
    {
        fixture.settings.setDictationLanguages({u"en"_s, u"zh"_s});
        LanguagePickerView picker(fixture.settings, [] {});
        expectContentSnapshot(picker, LanguagePickerView::width, u"language-picker"_s);
    }
    {
        fixture.settings.setTriggerKey(TriggerKey::fn);
        FnConflictNotice::Desktop desktop;
        desktop.hasSetting = true;
        desktop.fnAction = [] { return std::optional<int>(2); };
        FnConflictNotice notice(fixture.settings, SettingsLook::hub, desktop);
        expectContentSnapshot(notice, 460, u"fn-conflict-notice-hub"_s);
    }
    {
        QTemporaryDir root;
        SavedRecordingsCard card(
            SavedRecordingsCard::Actions{.folders = [&] { return QStringList{root.filePath(u"missing"_s)}; },
                                         .busy = [] { return false; },
                                         .retry = [](const QString&) {},
                                         .discard = [] {},
                                         .reveal = [](const QString&) {}});
        expectContentSnapshot(card, 520, u"saved-recordings-unreadable"_s);
    }
}
