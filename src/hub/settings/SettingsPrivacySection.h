#pragma once
// The Privacy section: where audio and text go, whether history and usage
// statistics are kept, clearing either store after a confirmation, and the
// app reset. Clearing history never touches the statistics, nor the reverse.
#include "hub/window/HubContext.h"

#include <QWidget>

class PortalPill;
class PortalSwitch;
class SettingsSectionHeader;
class QMessageBox;

class SettingsPrivacySection : public QWidget {
public:
    explicit SettingsPrivacySection(const HubContext& context, QWidget* parent = nullptr);

    // The lead for the connection in use (the maker's account first).
    static QString lead(bool usesTalvenoraAccount, bool usesHostedService);
    static const QString keepStatisticsHelp;

    PortalSwitch* saveHistorySwitch() const { return m_saveHistory; }
    PortalSwitch* keepStatisticsSwitch() const { return m_keepStatistics; }
    PortalPill* clearHistoryButton() const { return m_clearHistory; }
    PortalPill* clearStatisticsButton() const { return m_clearStatistics; }
    // The confirmation on screen, if any.
    QMessageBox* confirmation() const { return m_confirmation; }

    // The destructive answers of the two confirmations.
    void clearStatistics();
    void clearHistory();

private:
    void refresh();
    void confirm(const QString& title, const QString& message, const QString& keep, const QString& clear,
                 std::function<void()> action);

    HubContext m_context;
    SettingsSectionHeader* m_header = nullptr;
    PortalSwitch* m_saveHistory = nullptr;
    PortalSwitch* m_keepStatistics = nullptr;
    PortalPill* m_clearHistory = nullptr;
    PortalPill* m_clearStatistics = nullptr;
    QMessageBox* m_confirmation = nullptr;
};
