#pragma once
// The content of a meeting transcript window, for both moments of a result:
// the provisional microphone transcript while speaker labels are still being
// worked out, and the final transcript with its speaker turns. Everything it
// shows comes from the model; it owns only a speaker rename in progress and
// the "copied" notice. The user copies the transcript, opens the saved
// meeting folder, names a speaker throughout the transcript and moves a
// single turn to another speaker. The view is rebuilt from the model on every
// change the model announces.
#include "ui/controls/PortalField.h"
#include "ui/controls/PortalLink.h"
#include "ui/controls/PortalPill.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class MeetingTranscriptModel;
class QVBoxLayout;
struct MeetingTranscriptTurn;

class MeetingTranscriptView : public QWidget {
public:
    static constexpr int minimumWidth = 460;
    static constexpr int minimumHeight = 300;
    static constexpr int nameFieldWidth = 230;

    // `onCopy` puts the text on the clipboard and says whether it did;
    // `onReveal` opens a folder in the file manager.
    MeetingTranscriptView(MeetingTranscriptModel& model, std::function<bool(const QString&)> onCopy,
                          std::function<void(const QString& folder)> onReveal = {}, QWidget* parent = nullptr);

    MeetingTranscriptModel& model() const { return *m_model; }
    PortalPill* copyButton() const { return m_copy; }
    // The link to the saved folder; null when it is not offered.
    PortalLink* revealLink() const { return m_reveal; }
    bool copiedPreview() const { return m_copiedPreview; }
    const std::optional<QString>& editingTurn() const { return m_editingTurn; }
    // The name field of the turn being renamed; null when none is.
    PortalField* nameField() const { return m_nameField; }

    // What the controls of one turn do, for keyboard users and suites alike.
    void copy();
    void beginRename(const QString& turnID);
    void saveRename();
    void cancelRename();
    void reassign(const QString& turnID, const std::optional<QString>& speakerID);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QWidget* header();
    QWidget* warning();
    QWidget* attributionStatus();
    QWidget* transcript();
    QWidget* turnView(const MeetingTranscriptTurn& turn);
    QWidget* speakerControls(const MeetingTranscriptTurn& turn);
    QWidget* reassignMenu(const MeetingTranscriptTurn& turn);

    QPointer<MeetingTranscriptModel> m_model;
    std::function<bool(const QString&)> m_onCopy;
    std::function<void(const QString&)> m_onReveal;
    bool m_copiedPreview = false;
    std::optional<QString> m_editingTurn;
    QString m_speakerName;
    std::optional<QString> m_shownMeeting;

    QVBoxLayout* m_layout;
    QPointer<PortalPill> m_copy;
    QPointer<PortalLink> m_reveal;
    QPointer<PortalField> m_nameField;
    bool m_rebuildQueued = false;
};
