#include "trigger/FnTranslationGesture.h"

void FnTranslationGesture::reset()
{
    firstDown.reset();
    firstRelease.reset();
}

void FnTranslationGesture::beginIdlePress(const TriggerKey& key, Clock::Duration at, bool enabled)
{
    reset();
    if (enabled && key == TriggerKey::fn)
        firstDown = at;
}

void FnTranslationGesture::releaseFirstTap(const TriggerKey& key, Clock::Duration at, Clock::Duration holdThreshold)
{
    if (key == TriggerKey::fn && !firstRelease && firstDown && at >= *firstDown && at - *firstDown < holdThreshold) {
        firstRelease = at;
        return;
    }
    reset();
}

bool FnTranslationGesture::consumeSecondPress(const TriggerKey& key, Clock::Duration at, bool enabled)
{
    const bool translates
        = enabled && key == TriggerKey::fn && firstRelease && at >= *firstRelease && at - *firstRelease <= interval;
    reset();
    return translates;
}
