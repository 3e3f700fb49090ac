#pragma once
// The small status window's content while a meeting is recorded and while it
// is finished after Stop: what is recorded, an optional line about a problem,
// the Stop button and the "Meeting details" form. Without a stop action it is
// the "Finishing…" state: a progress indicator instead of the record mark and
// no Stop button.
#include "meeting/transcript/MeetingAudioSource.h"
#include "meeting/windows/MeetingExportDetailsBinding.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class MeetingExportDetailsSheet;
class PortalLink;
class PortalPill;
class PortalText;

class MeetingRecordingStatusView : public QWidget {
public:
    static constexpr int minimumWidth = 310;

    MeetingRecordingStatusView(const MeetingAudioSource& source, const std::optional<QString>& detail,
                               std::optional<MeetingExportDetailsBinding> exportDetails, bool opensDetails,
                               std::function<void()> onStop, QWidget* parent = nullptr);

    bool isFinishing() const { return !m_onStop; }
    PortalText* title() const { return m_title; }
    PortalPill* stopButton() const { return m_stop; }
    PortalLink* detailsLink() const { return m_detailsLink; }
    // The details form while it is open.
    MeetingExportDetailsSheet* detailsSheet() const;
    bool showingDetails() const;
    void setShowingDetails(bool showing);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<MeetingExportDetailsBinding> m_exportDetails;
    bool m_opensDetails;
    bool m_openedOnce = false;
    std::function<void()> m_onStop;
    PortalText* m_title = nullptr;
    PortalPill* m_stop = nullptr;
    PortalLink* m_detailsLink = nullptr;
    QPointer<QDialog> m_sheet;
};
