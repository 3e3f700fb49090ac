// When a meeting's result is ready, how its sources become one transcript,
// and the windows that show a meeting: the recording status, the microphone
// preview and the final transcript.
#include "meeting/coordinator/MeetingPrototypeCoordinator.h"

#include "controller/DictationController.h"
#include "controller/timing/PhaseStopCause.h"
#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "core/time/Clock.h"
#include "meeting/coordinator/MeetingExportAudio.h"
#include "meeting/coordinator/MeetingResultAssembly.h"
#include "meeting/export/MeetingExportStore.h"
#include "meeting/transcript/MeetingTranscriptModel.h"
#include "meeting/windows/MeetingRecordingStatusView.h"
#include "meeting/windows/MeetingTranscriptView.h"
#include "meeting/windows/MeetingWindow.h"
#include "product/L10n.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

qint64 millisecondsSince(const Clock& clock, Clock::Duration stoppedAt)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.uptime() - stoppedAt).count();
}

}

void MeetingPrototypeCoordinator::presentIfComplete()
{
    if (!m_meetingID || !m_stoppedAt || m_resultPresented || !m_micFinished)
        return;
    if (qsizetype(m_completed.size()) < qsizetype(m_providers.size()))
        showMicrophonePreview();
    else
        assembleResult();
}

// A relay stream is still finishing: the controller's transcript is shown
// at once, and the final result fills the same window later.
void MeetingPrototypeCoordinator::showMicrophonePreview()
{
    if (!m_micFallback || m_micFallback->trimmed().isEmpty())
        return;
    const bool hasApp = m_providers.count(appTrack) > 0;
    const bool appPending
        = hasApp && (!m_completed.contains(appTrack) || m_results.count(appTrack) > 0 || m_partialApp.has_value());
    if (m_previewModel) {
        m_previewModel->beginAttribution(*m_meetingID, appPending);
        return;
    }
    auto* model = new MeetingTranscriptModel(this);
    model->acceptText(*m_meetingID, *m_micFallback, MeetingAudioSource::microphoneOnly().summary(), std::nullopt);
    model->beginAttribution(*m_meetingID, appPending);
    m_previewModel = model;
    Log::info(u"Meeting microphone preview: stopToPreviewMs="_s
              + QString::number(millisecondsSince(*m_services.clock, *m_stoppedAt)));
    m_previewWindow = showResult(model, true);
}

void MeetingPrototypeCoordinator::assembleResult()
{
    const QUuid id = *m_meetingID;
    MeetingResultAssembly::Inputs in;
    in.meetingApp = !m_source.isMicrophoneOnly();
    in.micFallback = m_micFallback;
    if (const auto found = m_results.find(micTrack); found != m_results.end())
        in.micTrack = found->second;
    if (const auto found = m_results.find(appTrack); found != m_results.end())
        in.appTrack = found->second;
    in.micWithoutSpeech = m_completedWithoutSpeech.contains(micTrack);
    in.appWithoutSpeech = m_completedWithoutSpeech.contains(appTrack);
    in.partialApp = m_partialApp;
    in.recordingIssue = m_recordingIssue;
    const MeetingResultAssembly::Outcome out = MeetingResultAssembly::assemble(in);

    if (out.text.isEmpty()) {
        finishExportTranscript(id, nullptr, out.warning);
        m_resultPresented = true;
        closeControlWindow();
        cancelSources();
        changed();
        return;
    }

    const QString summary = (out.summaryNamesApp ? m_source : MeetingAudioSource::microphoneOnly()).summary();
    const bool hadPreview = m_previewModel != nullptr;
    MeetingTranscriptModel* model = hadPreview ? m_previewModel.data() : new MeetingTranscriptModel(this);
    model->acceptText(id, out.text, summary, out.warning);
    if (out.attributed)
        (void)model->acceptTurns(id, out.turns);
    else
        model->finishWithoutAttribution(id);
    finishExportTranscript(id, model, out.warning);
    m_resultPresented = true;
    const bool previewStillOpen = !m_previewWindow.isNull();
    m_previewModel = nullptr;
    m_previewWindow = nullptr;
    Log::info(u"Meeting result: stopToResultMs="_s + QString::number(millisecondsSince(*m_services.clock, *m_stoppedAt))
              + u" appAudio="_s + (out.appTrack ? u"true"_s : u"false"_s) + u" speakerLabels="_s
              + (model->attribution() == MeetingTranscriptModel::Attribution::ready ? u"true"_s : u"false"_s));
    cancelSources();
    if (model->shouldShowFinalWindow(hadPreview, previewStillOpen, out.addedAppAudio)) {
        showResult(model, !hadPreview);
        return;
    }
    // A model no window shows goes once the store has told it the folder.
    if (model->parent() == this)
        model->deleteLater();
    changed();
}

void MeetingPrototypeCoordinator::finishExportTranscript(const QUuid& id, MeetingTranscriptModel* model,
                                                         const std::optional<QString>& warning)
{
    if (!m_exportAudio)
        return;
    if (m_exportStore) {
        std::optional<QString> text;
        std::optional<QString> description;
        QStringList names;
        if (model) {
            text = model->copyText();
            description = model->plainText();
            for (const auto& speaker : model->speakers()) {
                if (speaker.name)
                    names.append(*speaker.name);
            }
        }
        QPointer<MeetingTranscriptModel> saved = model;
        m_exportStore->finishTranscript(id, text, names, warning, description, [saved](const QString& folder) {
            MainQueue::async([saved, folder] {
                if (saved)
                    saved->markSavedMeeting(QUrl::fromLocalFile(folder));
            });
        });
    }
    m_exportAudio.reset();
}

MeetingWindow* MeetingPrototypeCoordinator::showResult(MeetingTranscriptModel* model, bool activate)
{
    closeControlWindow();
    auto holder = std::make_shared<QPointer<MeetingWindow>>();
    QPointer<MeetingTranscriptModel> shown = model;
    // Copying a final transcript is the last step: its window closes. A
    // provisional preview stays open.
    auto onCopy = [copyText = m_services.copyText, holder, shown](const QString& text) {
        if (text.isEmpty() || !copyText(text))
            return false;
        if (shown && !shown->isProvisional() && *holder)
            (*holder)->close();
        return true;
    };
    auto* view = new MeetingTranscriptView(*model, std::move(onCopy), m_services.revealFolder);
    MeetingWindow* window = makeWindow(view, L10n::show(u"Meeting transcript"_s), QSize(660, 560));
    model->setParent(window);
    m_transcriptWindows.append(window);
    m_services.presentWindow(window, activate);
    *holder = window;
    changed();
    return window;
}

void MeetingPrototypeCoordinator::showRecordingStatus(bool activate, bool opensDetails)
{
    const MeetingAudioSource shown = m_appCaptureStop ? m_source : MeetingAudioSource::microphoneOnly();
    std::optional<MeetingExportDetailsBinding> binding;
    if (m_exportAudio && m_meetingID) {
        const std::weak_ptr<MeetingPrototypeCoordinator*> weak = m_self;
        const QUuid id = *m_meetingID;
        binding = MeetingExportDetailsBinding{
            .read =
                [weak, id] {
                    const auto self = weak.lock();
                    return self && (*self)->isCurrent(id) ? (*self)->m_exportDetails : MeetingExportDetails();
                },
            // After Stop the details have gone to the store: a late write
            // from a form still open is ignored.
            .write =
                [weak, id](const MeetingExportDetails& details) {
                    const auto self = weak.lock();
                    if (self && (*self)->isCurrent(id)
                        && (*self)->m_controller.phase() == DictationController::Phase::recording)
                        (*self)->m_exportDetails = details;
                },
        };
    }
    const QString detail = m_recordingIssue.value_or(L10n::show(u"Press Fn to stop."_s));
    const std::weak_ptr<MeetingPrototypeCoordinator*> weak = m_self;
    auto onStop = [weak] {
        if (const auto self = weak.lock())
            (*self)->m_controller.finish(PhaseStopCause::bar);
    };
    const bool hasBinding = binding.has_value();
    auto* view = new MeetingRecordingStatusView(shown, detail, std::move(binding), opensDetails && hasBinding,
                                                std::move(onStop));
    closeControlWindow();
    MeetingWindow* window = makeWindow(view, L10n::show(u"Recording meeting"_s), QSize(400, hasBinding ? 152 : 128));
    m_controlWindow = window;
    m_services.presentWindow(window, activate);
}

// An open status window turns into the finishing window; none opens when
// none is shown.
void MeetingPrototypeCoordinator::showFinishing()
{
    if (!m_controlWindow)
        return;
    m_controlWindow->endSheet();
    const MeetingAudioSource shown
        = m_providers.count(appTrack) > 0 ? m_source : MeetingAudioSource::microphoneOnly();
    m_controlWindow->setContent(new MeetingRecordingStatusView(shown, m_recordingIssue, std::nullopt, false, {}));
    m_controlWindow->setWindowTitle(L10n::show(u"Finishing…"_s));
}

bool MeetingPrototypeCoordinator::canShowMeetingDetails() const
{
    return m_exportAudio && m_meetingID && !m_stoppedAt
        && m_controller.phase() == DictationController::Phase::recording;
}

void MeetingPrototypeCoordinator::showMeetingDetails()
{
    if (!canShowMeetingDetails())
        return;
    if (m_controlWindow && m_controlWindow->sheet()) {
        m_services.presentWindow(m_controlWindow, true);
        return;
    }
    showRecordingStatus(true, true);
}
