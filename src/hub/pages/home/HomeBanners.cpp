#include "hub/pages/home/HomeBanners.h"

#include "hub/pages/home/HomeHeadline.h"
#include "product/copies/InstalledCopies.h"

using namespace Qt::StringLiterals;
using Phase = DictationController::Phase;

QString HomeBanner::id() const
{
    return ::rawValue(kind);
}

QString HomeBanner::glyph() const
{
    switch (kind) {
    case Kind::recordings:
        return u"arrow-clockwise"_s;
    case Kind::installedCopies:
        return u"square-on-square"_s;
    default:
        return u"warning-triangle"_s;
    }
}

namespace HomeBanners {

QList<HomeBanner> make(const Input& input)
{
    QList<HomeBanner> banners;
    const bool idle = input.phase == Phase::idle;
    if (idle
        && (input.readiness == DictationReadiness::permissions || input.readiness == DictationReadiness::shortcut
            || input.readiness == DictationReadiness::setup)) {
        banners.append({HomeBanner::Kind::setup,
                        HomeHeadline::readinessTitle(input.readiness),
                        {},
                        false,
                        input.hasCompletedSetup ? u"Check setup"_s : u"Finish setup"_s,
                        HomeBanner::Action::onboarding,
                        true,
                        false});
    }
    if (idle) {
        if (input.usesHostedService) {
            if (input.hostedState.kind() != HostedServiceState::Case::ready)
                banners.append({HomeBanner::Kind::hosted,
                                u"Connection unavailable"_s,
                                {input.hostedState.message()},
                                false,
                                u"Retry connection"_s,
                                HomeBanner::Action::retryHosted,
                                false,
                                false});
        } else if (input.connectionConfigured && !input.connectionConfigured()) {
            banners.append({HomeBanner::Kind::connection,
                            u"Connection unavailable"_s,
                            {input.usesTalvenoraAccount ? accountSignIn : personalRepair},
                            false,
                            u"Open connection settings"_s,
                            HomeBanner::Action::openConnection,
                            false,
                            false});
        }
    }
    if (input.providerNotice) {
        HomeBanner provider{HomeBanner::Kind::provider,
                            u"Connection needs attention"_s,
                            {*input.providerNotice},
                            true,
                            u"Open connection settings"_s,
                            HomeBanner::Action::openConnection,
                            false,
                            false};
        if (input.usesHostedService) {
            provider.actionTitle = u"Retry connection"_s;
            provider.action = HomeBanner::Action::retryProviders;
            provider.actionDisabled = input.busy;
        }
        banners.append(provider);
    }
    if (idle && input.recoveryCount >= 1)
        banners.append({HomeBanner::Kind::recordings,
                        recordingsTitle(input.recoveryCount),
                        {},
                        false,
                        u"View in History"_s,
                        HomeBanner::Action::viewHistory,
                        false,
                        false});
    if (idle && input.installedCopies && input.installedCopies->needsAttention()) {
        // The banner only points the way; the full notice with every copy
        // lives in the settings' about section.
        const QStringList explanation = InstalledCopies::explanation(*input.installedCopies);
        banners.append({HomeBanner::Kind::installedCopies, InstalledCopies::title(*input.installedCopies),
                        explanation.isEmpty() ? QStringList() : QStringList{explanation.first()}, false, u"Settings"_s,
                        HomeBanner::Action::aboutAndHelp, false, false});
    }
    return banners;
}

QString recordingsTitle(int count)
{
    if (count == 1)
        return u"1 saved recording is waiting to be transcribed."_s;
    return QString::number(count) + u" saved recordings are waiting to be transcribed."_s;
}

}
