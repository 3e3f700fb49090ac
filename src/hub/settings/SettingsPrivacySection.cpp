#include "hub/settings/SettingsPrivacySection.h"

#include "controller/DictationController.h"
#include "history/History.h"
#include "history/HistoryPageModel.h"
#include "hub/settings/SettingsDrawnControls.h"
#include "hub/settings/SettingsGroup.h"
#include "hub/settings/SettingsKit.h"
#include "hub/settings/SettingsRow.h"
#include "hub/settings/SettingsSectionHeader.h"
#include "navigation/WindowNotifications.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "product/SharedProduct.h"
#include "ui/controls/PortalSwitch.h"
#include "ui/controls/PortalText.h"
#include "usage/UsageTally.h"

#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

const QString SettingsPrivacySection::keepStatisticsHelp
    = u"Daily counts only, kept on this computer: dictations, words and time. No text and no app names. Turning this "
      u"off keeps existing counts until you clear them. Powers Insights on Home."_s;

namespace {

const QString saveHistoryTitle = u"Save dictation history"_s;
const QString keepStatisticsTitle = u"Keep usage statistics"_s;

}

QString SettingsPrivacySection::lead(bool usesTalvenoraAccount, bool usesHostedService)
{
    if (usesTalvenoraAccount)
        return u"Transcription audio goes to OpenAI using access issued by Talvenora. Rewriting goes through the "
               u"Talvenora service. History and recovery recordings stay on this computer."_s;
    if (usesHostedService)
        return u"Audio and text pass through our free service to OpenAI. Our service does not store recordings or "
               u"transcripts. Saved history and recovery recordings stay on this computer."_s;
    return u"Audio is sent to your transcription provider. Text is sent for cleanup. Saved history and recovery "
           u"recordings stay on this computer."_s;
}

SettingsPrivacySection::SettingsPrivacySection(const HubContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    Settings& settings = *m_context.settings;
    QVBoxLayout* layout = SettingsKit::column(this);
    m_header = new SettingsSectionHeader(SettingsSection::privacy, QString(), SettingsControl::privacyLead);
    layout->addWidget(m_header);

    auto* history = new SettingsGroup(u"History"_s, SettingsKit::glyph(u"lock"_s));
    m_saveHistory = SettingsKit::makeSwitch(
        saveHistoryTitle, settings.saveHistory(), [&settings](bool on) { settings.setSaveHistory(on); },
        SettingsKit::labelTarget(saveHistoryTitle));
    m_saveHistory->setObjectName(u"settings-save-history"_s);
    history->add(SettingsRow::english(saveHistoryTitle, HistoryPageModel::privacyBody(History::maxItems), {},
                                      SettingsControl::saveHistory, m_saveHistory));
    m_keepStatistics = SettingsKit::makeSwitch(
        keepStatisticsTitle, settings.keepUsageStatistics(),
        [&settings](bool on) { settings.setKeepUsageStatistics(on); }, SettingsKit::labelTarget(keepStatisticsTitle));
    m_keepStatistics->setObjectName(u"settings-keep-usage-statistics"_s);
    history->add(SettingsRow::english(keepStatisticsTitle, {keepStatisticsHelp}, {},
                                      SettingsControl::keepUsageStatistics, m_keepStatistics));
    m_clearStatistics = SettingsKit::makePill(
        u"Clear usage statistics\u2026"_s, PortalPill::Kind::danger,
        [this] {
            confirm(u"Clear usage statistics?"_s,
                    u"This removes the daily counts behind Insights. Saved history is not affected."_s,
                    u"Keep statistics"_s, u"Clear statistics"_s, [this] { clearStatistics(); });
        },
        u"settings-clear-usage-statistics"_s);
    history->add(
        SettingsRow::english(u"Usage statistics"_s, {}, {}, SettingsControl::clearUsageStatistics, m_clearStatistics));
    m_clearHistory = SettingsKit::makePill(
        u"Clear saved history\u2026"_s, PortalPill::Kind::danger,
        [this] {
            confirm(HistoryPageModel::Text::clearTitle, HistoryPageModel::Text::clearMessage,
                    HistoryPageModel::Text::keepHistory, HistoryPageModel::Text::clearHistory,
                    [this] { clearHistory(); });
        },
        u"settings-clear-history"_s);
    history->add(SettingsRow::english(u"Saved history"_s,
                                      {u"This removes all saved dictation text from this computer."_s}, {},
                                      SettingsControl::clearSavedHistory, m_clearHistory));
    layout->addWidget(history);

    const SettingsServices& services = m_context.settingsServices;
    auto* reset = new SettingsGroup(SharedProduct::Copy::resetTitle, SettingsKit::glyph(u"arrow.counterclockwise"_s));
    // The reset row and its confirmation belong to the second half of the settings.
    if (services.resetAppSection) {
        DictationController* controller = m_context.controller;
        const bool disabled
            = (controller && (controller->isBusy() || controller->micTesting())) || services.updateInstalling();
        QWidget* row = services.resetAppSection(disabled, [] { WindowNotifications::shared().postResetApp(); });
        SettingsDrawnControls::mark(row, SettingsControl::resetApp);
        reset->add(row);
    }
    layout->addWidget(reset);

    connect(&settings, &Settings::saveHistoryChanged, this, &SettingsPrivacySection::refresh);
    connect(&settings, &Settings::keepUsageStatisticsChanged, this, &SettingsPrivacySection::refresh);
    connect(&settings, &Settings::usesTalvenoraAccountChanged, this, &SettingsPrivacySection::refresh);
    connect(&settings, &Settings::usesHostedServiceChanged, this, &SettingsPrivacySection::refresh);
    if (m_context.history) {
        connect(m_context.history, &History::itemsChanged, this, &SettingsPrivacySection::refresh);
        connect(m_context.history, &History::persistenceErrorChanged, this, &SettingsPrivacySection::refresh);
    }
    if (m_context.usageTally) {
        connect(m_context.usageTally, &UsageTally::fileChanged, this, &SettingsPrivacySection::refresh);
        connect(m_context.usageTally, &UsageTally::statusChanged, this, &SettingsPrivacySection::refresh);
    }
    refresh();
}

void SettingsPrivacySection::refresh()
{
    const Settings& settings = *m_context.settings;
    m_header->leadText()->setText(L10n::show(lead(settings.usesTalvenoraAccount(), settings.usesHostedService())));
    SettingsKit::show(m_saveHistory, settings.saveHistory());
    SettingsKit::show(m_keepStatistics, settings.keepUsageStatistics());
    const UsageTally* tally = m_context.usageTally;
    // An empty tally is disabled for being empty, whatever its status.
    m_clearStatistics->setEnabled(tally && !tally->file().days.isEmpty() && !tally->status().isReadOnly());
    const History* history = m_context.history;
    m_clearHistory->setEnabled(history && !history->items().isEmpty()
                               && !HistoryPageModel::writesRefused(history->persistenceError()));
}

void SettingsPrivacySection::clearStatistics()
{
    // The tally guards itself: a read-only tally changes nothing.
    if (m_context.usageTally)
        m_context.usageTally->clear();
}

void SettingsPrivacySection::clearHistory()
{
    if (m_context.history)
        HistoryPageModel::clearIfWritable(*m_context.history);
}

void SettingsPrivacySection::confirm(const QString& title, const QString& message, const QString& keep,
                                     const QString& clear, std::function<void()> action)
{
    if (m_confirmation)
        return;
    auto* box = new QMessageBox(this);
    box->setObjectName(u"settings-confirmation"_s);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setText(L10n::show(title));
    box->setInformativeText(L10n::show(message));
    QPushButton* keepButton = box->addButton(L10n::show(keep), QMessageBox::RejectRole);
    QPushButton* clearButton = box->addButton(L10n::show(clear), QMessageBox::DestructiveRole);
    box->setDefaultButton(keepButton);
    box->setEscapeButton(keepButton);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box, clearButton, action = std::move(action)] {
        m_confirmation = nullptr;
        if (box->clickedButton() == clearButton)
            action();
    });
    m_confirmation = box;
    box->open();
}
