#pragma once
// The card over the history list while recordings wait for a retry: which
// recording (a picker once there are two), when it was made and how long it
// is, and Retry recording, Show file and Discard… (behind a confirmation).
// It reads the controller's list again whenever that changes; retrying and
// discarding are the controller's.
#include "hub/pages/history/RecoveryChoice.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <optional>

class DictationController;
class HubPillButton;
class PillSelect;
class PortalText;

class SavedRecordingsCard : public QWidget {
public:
    // Where the card's actions go; the live ones are the controller's.
    struct Actions {
        std::function<QStringList()> folders;
        std::function<bool()> busy;
        std::function<void(const QString& folder)> retry;
        std::function<void()> discard;
        std::function<void(const QString& path)> reveal;
    };

    explicit SavedRecordingsCard(DictationController& controller, QWidget* parent = nullptr);
    SavedRecordingsCard(Actions actions, QWidget* parent = nullptr);

    const QList<RecoveryChoice>& choices() const { return m_choices; }
    const std::optional<QString>& selected() const { return m_selected; }
    void select(const QString& folder);
    // Reads the folders again (the controller's list changed).
    void refreshChoices();
    // Refreshes the enabled states (the controller's busy state changed).
    void refresh();

    PortalText* heading() const { return m_heading; }
    PortalText* titleText() const { return m_title; }
    PillSelect* picker() const { return m_picker; }
    PortalText* note() const { return m_note; }
    HubPillButton* retryButton() const { return m_retry; }
    HubPillButton* showButton() const { return m_show; }
    HubPillButton* discardButton() const { return m_discard; }
    QMessageBox* confirmation() const { return m_confirmation; }

private:
    void build();
    const RecoveryChoice* selectedChoice() const;
    void confirmDiscard();

    Actions m_actions;
    QList<RecoveryChoice> m_choices;
    std::optional<QString> m_selected;
    PortalText* m_heading = nullptr;
    PortalText* m_title = nullptr;
    PillSelect* m_picker = nullptr;
    QWidget* m_pickerHolder = nullptr;
    PortalText* m_note = nullptr;
    HubPillButton* m_retry = nullptr;
    HubPillButton* m_show = nullptr;
    HubPillButton* m_discard = nullptr;
    QPointer<QMessageBox> m_confirmation;
};
