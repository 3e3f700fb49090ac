// Each section of the settings dialog drawn off-screen at 2x, light and
// dark, in a fixed state, against stored reference images.
#include "hub/settings/SettingsDialog.h"
#include "hub/window/PortalModalStack.h"

#include "support/Snapshot.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/FontLoader.h"

#include "product/L10n.h"

#include "../HubFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void expectSection(SettingsSection section, const QString& name)
{
    FontLoader::registerBundledFonts();
    L10n::use(L10n::resourcesRoot(), u"en"_s);
    HubFixture fixture(4);
    fixture.settings.setDictationLanguages({u"en"_s, u"de"_s, u"zh"_s});
    HubContext context = fixture.context();
    UpdaterSnapshot updater;
    updater.isConfigured = true;
    updater.canCheckForUpdates = true;
    updater.statusText = u"You have the latest version."_s;
    updater.automaticallyChecks = true;
    context.preview.updater = updater;
    context.preview.phase = DictationController::Phase::idle;
    PortalModalStack modal;
    modal.select(section);
    SettingsDialog dialog(context, modal);
    dialog.resize(int(Portal::Metrics::dialogWidth), int(Portal::Metrics::dialogHeight));
    for (Appearance look : {Appearance::light, Appearance::dark}) {
        const QString suffix = look == Appearance::light ? u"-light"_s : u"-dark"_s;
        EXPECT_TRUE(Snapshot::matches(Snapshot::render(dialog, look), u"hub"_s, u"settings-"_s + name + suffix));
    }
}

}

TEST(SettingsSnapshotTest, Account)
{
    expectSection(SettingsSection::account, u"account"_s);
}

TEST(SettingsSnapshotTest, General)
{
    expectSection(SettingsSection::general, u"general"_s);
}

TEST(SettingsSnapshotTest, Dictation)
{
    expectSection(SettingsSection::dictation, u"dictation"_s);
}

TEST(SettingsSnapshotTest, Translation)
{
    expectSection(SettingsSection::translation, u"translation"_s);
}

TEST(SettingsSnapshotTest, Privacy)
{
    expectSection(SettingsSection::privacy, u"privacy"_s);
}

TEST(SettingsSnapshotTest, Advanced)
{
    expectSection(SettingsSection::advanced, u"advanced"_s);
}

TEST(SettingsSnapshotTest, About)
{
    expectSection(SettingsSection::about, u"about"_s);
}
