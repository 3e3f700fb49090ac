#include "app/menus/StatusMenuModel.h"

#include "product/L10n.h"

namespace StatusMenuModel {

using Phase = DictationController::Phase;

QString symbolName(Phase phase, bool hotkeyRunning)
{
    switch (phase) {
    case Phase::finishing:
    case Phase::processing:
        return QStringLiteral("sparkles");
    case Phase::recording:
        return QStringLiteral("waveform");
    case Phase::idle:
        break;
    }
    return hotkeyRunning ? QStringLiteral("waveform.and.mic") : QStringLiteral("mic.slash");
}

QString toolTip(const QString& controllerStatusLine)
{
    return L10n::show(QStringLiteral("Talvenora Quive — ")) + L10n::show(controllerStatusLine);
}

QString statusTitle(Phase phase, bool handsFree, DictationReadiness readiness, const QString& triggerShortName)
{
    switch (phase) {
    case Phase::finishing:
    case Phase::processing:
        return L10n::show(QStringLiteral("Finishing…"));
    case Phase::recording:
        return L10n::show(handsFree ? QStringLiteral("Listening (hands-free)…") : QStringLiteral("Listening…"));
    case Phase::idle:
        break;
    }
    switch (readiness) {
    case DictationReadiness::permissions:
        return L10n::show(QStringLiteral("Permissions need attention"));
    case DictationReadiness::shortcut:
        return L10n::show(QStringLiteral("Shortcut needs attention"));
    case DictationReadiness::setup:
        return L10n::show(QStringLiteral("Finish setup to get started"));
    case DictationReadiness::connection:
        return L10n::show(QStringLiteral("Dictation connection unavailable"));
    case DictationReadiness::ready:
        break;
    }
    return L10n::show(QStringLiteral("Ready · ") + triggerShortName + QStringLiteral(" to dictate"));
}

Validation validate(MenuAction action, Phase phase, bool updateReady, bool updatesConfigured)
{
    switch (action) {
    case MenuAction::toggleDictation:
        return {phase == Phase::idle || phase == Phase::recording,
                L10n::show(phase == Phase::recording ? QStringLiteral("Finish Dictation")
                                                     : QStringLiteral("Start Dictation"))};
    case MenuAction::cancelDictation:
        return {phase != Phase::idle, std::nullopt};
    case MenuAction::startTranslation:
    case MenuAction::recordMeetingTranscript:
        return {phase == Phase::idle, std::nullopt};
    case MenuAction::checkForUpdates:
        if (!updatesConfigured)
            return {false, L10n::show(QStringLiteral("Updates Are Off in This Build"))};
        return {true,
                L10n::show(updateReady ? QStringLiteral("Restart to Update…") : QStringLiteral("Check for Updates…"))};
    default:
        break;
    }
    return {};
}

}
