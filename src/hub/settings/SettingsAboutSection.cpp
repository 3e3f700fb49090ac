#include "hub/settings/SettingsAboutSection.h"

#include "hub/settings/SettingsCopy.h"
#include "hub/settings/SettingsDrawnControls.h"
#include "hub/settings/SettingsFlowLayout.h"
#include "hub/settings/SettingsGroup.h"
#include "hub/settings/SettingsKit.h"
#include "hub/settings/SettingsRow.h"
#include "hub/settings/SettingsSectionHeader.h"
#include "hub/window/PortalModalPresenter.h"
#include "navigation/WindowNotifications.h"
#include "product/L10n.h"
#include "ui/controls/PortalSwitch.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/HubFont.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// "dev" for a build without a version.
QString versionOf(const HubContext& context)
{
    return context.installedVersion.isEmpty() ? u"dev"_s : context.installedVersion;
}

}

SettingsAboutSection::SettingsAboutSection(const HubContext& context, PortalModalPresenter* modal, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_modal(modal)
{
    const SettingsServices& services = m_context.settingsServices;
    QVBoxLayout* layout = SettingsKit::column(this);
    layout->addWidget(new SettingsSectionHeader(SettingsSection::about));
    m_noticeSlot = new QVBoxLayout;
    m_noticeSlot->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_noticeSlot);

    auto* updates = new SettingsGroup(u"Updates"_s, SettingsKit::glyph(u"arrow.clockwise"_s));
    auto* buttons = new QWidget;
    auto* flow = new SettingsFlowLayout(buttons, 8, 8);
    m_restart = SettingsKit::makePill(
        u"Restart to update"_s, PortalPill::Kind::green, [this] { m_context.settingsServices.restartToUpdate(); },
        u"settings-restart-to-update"_s);
    m_restart->setGlyph(SettingsKit::glyph(u"arrow.clockwise"_s));
    SettingsDrawnControls::mark(m_restart, SettingsControl::restartToUpdate);
    flow->addWidget(m_restart);
    m_check = SettingsKit::makePill(
        u"Check for updates\u2026"_s, PortalPill::Kind::soft, [this] { m_context.settingsServices.checkForUpdates(); },
        u"settings-check-for-updates"_s);
    flow->addWidget(m_check);
    m_versionRow = new SettingsRow(L10n::show(u"Version "_s + versionOf(m_context)), QString(), {},
                                   SettingsControl::updateVersion, buttons);
    updates->add(m_versionRow);
    m_autoCheck = SettingsKit::makeSwitch(u"Automatically check for updates"_s, false,
                                          [this](bool on) { m_context.settingsServices.setAutomaticallyChecks(on); });
    updates->add(SettingsRow::english(u"Check for updates automatically"_s, {}, {}, SettingsControl::autoCheckUpdates,
                                      m_autoCheck));
    m_autoDownload = SettingsKit::makeSwitch(u"Download and install updates automatically"_s, false, [this](bool on) {
        m_context.settingsServices.setAutomaticallyDownloads(on);
    });
    updates->add(SettingsRow::english(
        u"Download and install automatically"_s,
        {u"Restarts after 15 seconds of idle time, with dictation finished and this window closed."_s}, {},
        SettingsControl::autoDownloadUpdates, m_autoDownload));
    layout->addWidget(updates);

    auto* help = new SettingsGroup(u"Help"_s, SettingsKit::glyph(u"questionmark.circle"_s));
    help->add(SettingsRow::english(u"Check setup"_s, {u"Confirms permissions, shortcut, microphone and connection."_s},
                                   {}, SettingsControl::checkSetup,
                                   SettingsKit::makePill(
                                       u"Check setup"_s, PortalPill::Kind::soft,
                                       [] { WindowNotifications::shared().postShowOnboarding(); },
                                       u"settings-check-setup"_s)));
    PortalPill* guide = SettingsKit::makePill(
        u"Open guide"_s, PortalPill::Kind::soft,
        [this] {
            if (m_modal && m_context.settingsServices.fnSetupGuide)
                m_modal->presentSheet(fnGuideSheet, m_context.settingsServices.fnSetupGuide([modal = m_modal] {
                    modal->dismissSheet(fnGuideSheet);
                }));
        },
        u"settings-about-fn-guide"_s);
    guide->setEnabled(bool(services.fnSetupGuide));
    help->add(SettingsRow::english(
        u"Fn setup guide"_s,
        {u"If Fn opens the emoji picker or another dictation tool, change it in System Settings."_s}, {},
        SettingsControl::aboutFnSetupGuide, guide));
    help->add(SettingsRow::english(u"Interface translations"_s,
                                   {u"Translations are model-reviewed. Please report wording that needs correction."_s},
                                   {}, SettingsControl::interfaceTranslations, nullptr));
    auto* footer = new PortalText(L10n::show(u"Talvenora Quive "_s + versionOf(m_context)), HubFont::make(12),
                                  Portal::color(Portal::Tokens::ink3));
    footer->setSelectable(true);
    footer->setContentsMargins(0, 18, 0, 0);
    SettingsDrawnControls::mark(footer, SettingsControl::versionFooter);
    help->add(footer);
    layout->addWidget(help);

    services.observeUpdates(this, [this] { refresh(); });
    refresh();
}

void SettingsAboutSection::refresh()
{
    const UpdaterSnapshot snapshot = m_context.preview.updaterOr(m_context.updater);
    const QString reason = snapshot.actionUnavailableReason.value_or(QString());
    m_versionRow->setHelp(SettingsCopy::join({L10n::show(snapshot.statusText), L10n::show(reason)}));
    m_restart->setVisible(snapshot.updateReady);
    m_restart->setEnabled(snapshot.canRestartToUpdate);
    m_restart->setToolTip(L10n::show(snapshot.actionUnavailableReason.value_or(snapshot.statusText)));
    m_check->setEnabled(snapshot.canCheckForUpdates);
    SettingsKit::show(m_autoCheck, snapshot.automaticallyChecks);
    SettingsKit::show(m_autoDownload, snapshot.automaticallyDownloads);
    m_autoCheck->setEnabled(snapshot.isConfigured);
    m_autoDownload->setEnabled(snapshot.isConfigured && snapshot.automaticallyChecks);

    delete m_notice;
    m_notice = m_context.settingsServices.installedCopiesNotice ? m_context.settingsServices.installedCopiesNotice()
                                                                : nullptr;
    if (m_notice) {
        m_notice->setContentsMargins(0, 18, 0, 0);
        SettingsDrawnControls::mark(m_notice, SettingsControl::installedCopies);
        m_noticeSlot->addWidget(m_notice);
    }
}

void SettingsAboutSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The copies found at this moment, unless a preview states them.
    if (m_context.preview.isLive())
        m_context.settingsServices.refreshInstalledCopies();
}
