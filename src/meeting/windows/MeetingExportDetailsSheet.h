#pragma once
// The form in which the user types a meeting's title, participants and a
// note about it while the meeting is recorded. Every keystroke goes through
// the binding to the owner at once; there is no separate save. Done closes it.
#include "meeting/windows/MeetingExportDetailsBinding.h"

#include <QWidget>
#include <functional>

class PortalField;
class PortalPill;
class QPlainTextEdit;

class MeetingExportDetailsSheet : public QWidget {
public:
    static constexpr int width = 340;
    static constexpr int aboutLines = 3;

    MeetingExportDetailsSheet(MeetingExportDetailsBinding details, std::function<void()> onDone,
                              QWidget* parent = nullptr);

    PortalField* titleField() const { return m_title; }
    PortalField* participantsField() const { return m_participants; }
    QPlainTextEdit* aboutField() const { return m_about; }
    PortalPill* doneButton() const { return m_done; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void write();
    void fitAbout();

    MeetingExportDetailsBinding m_details;
    PortalField* m_title;
    PortalField* m_participants;
    QPlainTextEdit* m_about;
    PortalPill* m_done;
};
