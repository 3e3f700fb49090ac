#include "meeting/setup/MeetingSetupChoices.h"

#include "platform/Workspace.h"
#include "product/L10n.h"
#include "product/TriggerKey.h"

MeetingSetupChoices::Candidates MeetingSetupChoices::gather(const std::vector<RunningApplication>& running,
                                                            const std::optional<RunningApplication>& frontmost,
                                                            qint32 ownProcess)
{
    Candidates candidates;
    for (const RunningApplication& app : running) {
        const bool usable = app.processIdentifier > 0 && app.processIdentifier != ownProcess && app.bundleIdentifier
            && !app.bundleIdentifier->isEmpty() && app.launchDate && app.launchDate->isValid() && app.localizedName;
        if (usable)
            candidates.apps.push_back(app);
    }
    if (frontmost) {
        for (std::size_t i = 0; i < candidates.apps.size(); ++i) {
            if (candidates.apps[i].processIdentifier == frontmost->processIdentifier) {
                candidates.current = i;
                break;
            }
        }
    }
    return candidates;
}

QString MeetingSetupChoices::sourceID(const RunningApplication& app)
{
    return QString::number(app.processIdentifier);
}

QString MeetingSetupChoices::sourceName(const RunningApplication& app)
{
    return app.localizedName && !app.localizedName->isEmpty() ? *app.localizedName : L10n::show(unnamedApplicationText);
}

bool MeetingSetupChoices::tripleTapAvailable(const TriggerKey& trigger, bool doubleTapTranslates,
                                             bool tapTogglesHandsFree)
{
    return trigger == TriggerKey::fn && doubleTapTranslates && tapTogglesHandsFree;
}

MeetingSetupChoices::StartDecision MeetingSetupChoices::decideStart(const StartFacts& facts, const Candidates& offered,
                                                                    Workspace& workspace,
                                                                    std::optional<RunningApplication>* chosen)
{
    if (chosen)
        chosen->reset();
    if (facts.controllerBusy || facts.meetingRunning)
        return StartDecision::ignore;
    if (facts.capturedAccount.isEmpty() && facts.usesAccount)
        return StartDecision::ignore;
    if (facts.currentAccount != facts.capturedAccount)
        return StartDecision::rebuild;
    if (!facts.chosenSourceID)
        return StartDecision::start;
    for (const RunningApplication& app : offered.apps) {
        if (sourceID(app) != *facts.chosenSourceID)
            continue;
        // The first offered application with that id, if it still runs as offered.
        const auto now = workspace.runningApplication(app.processIdentifier);
        if (!now || now->bundleIdentifier != app.bundleIdentifier || now->launchDate != app.launchDate)
            return StartDecision::applicationGone;
        if (chosen)
            *chosen = app;
        return StartDecision::start;
    }
    return StartDecision::applicationGone;
}
