#include "hub/rail/RailStatusModel.h"

#include "product/L10n.h"

using namespace Qt::StringLiterals;
using Phase = DictationController::Phase;

RailStatusModel RailStatusModel::make(Phase phase, DictationReadiness readiness, int finishingInBackground,
                                      const QString& triggerShortName, const QString& installedVersion,
                                      const UpdaterSnapshot& updater)
{
    RailStatusModel model;
    model.showsRestart = updater.updateReady;
    model.restartEnabled = updater.canRestartToUpdate;
    model.restartHelp = updater.actionUnavailableReason.value_or(updater.statusText);

    const auto warn = [&](const QString& title, const QString& sub, Fix fix) {
        model.title = title;
        model.subParts = {sub};
        model.dot = Dot::warn;
        model.fix = fix;
    };
    switch (phase) {
    case Phase::recording:
        model.title = u"Listening…"_s;
        model.subParts = {u"Press "_s + triggerShortName + u" to finish. Esc to cancel."_s};
        model.pulses = true;
        return model;
    case Phase::finishing:
        model.title = u"Transcribing"_s;
        return model;
    case Phase::processing:
        model.title = u"Finishing your text"_s;
        return model;
    case Phase::idle:
        break;
    }
    switch (readiness) {
    case DictationReadiness::permissions:
        warn(u"Permission needed"_s, u"Check the required desktop permissions."_s, Fix::onboarding);
        return model;
    case DictationReadiness::shortcut:
        warn(u"Shortcut needs attention"_s, u"Check that the desktop is allowing your dictation shortcut."_s,
             Fix::onboarding);
        return model;
    case DictationReadiness::setup:
        warn(u"Setup incomplete"_s, u"Continue your microphone, shortcut and practice checks."_s, Fix::onboarding);
        return model;
    case DictationReadiness::connection:
        warn(u"Connection unavailable"_s, u"Open Settings to restore your connection."_s, Fix::connection);
        return model;
    case DictationReadiness::ready:
        break;
    }
    model.title = finishingInBackground > 0 ? u"Ready · finishing previous"_s : u"Ready"_s;
    const QString dictate = triggerShortName + u" to dictate"_s;
    if (updater.busy()) {
        model.subParts = {updater.statusText};
        model.subLineLimit = 2;
    } else if (updater.updateReady) {
        model.subParts
            = {dictate, u"Version "_s + updater.availableVersion.value_or(installedVersion) + u" is ready"_s};
    } else {
        model.subParts = {dictate, u"Version "_s + installedVersion};
    }
    return model;
}

std::optional<QString> RailStatusModel::subLine() const
{
    if (subParts.isEmpty())
        return std::nullopt;
    QStringList shown;
    for (const QString& part : subParts)
        shown.append(L10n::show(part));
    return shown.join(u" · "_s);
}

bool RailStatusModel::gearBadge(bool updateReady, bool connectionConfigured, bool installedCopiesNeedAttention)
{
    return updateReady || !connectionConfigured || installedCopiesNeedAttention;
}
