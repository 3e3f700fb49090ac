#pragma once
// The closed list of moments a dictation's phase trace stamps, in the order
// they normally happen. The raw value (logs, suites) is the case name.
#include "core/EnumTable.h"

enum class DictationPhase {
    press,
    jobStart,
    visible,
    engineStarted,
    firstAudio,
    stop,
    finalTranscript,
    cleanupStart,
    overlapStart,
    overlapEnd,
    cleanupEnd,
    targetWaitEnd,
    orderWaitEnd,
    settleWaitEnd,
    modifierWaitEnd,
    deliveryAttemptEnd,
    cardShown,
    deliveryConfirmed,
};

struct DictationPhaseRow {
    DictationPhase value;
    QStringView raw;
};

template <>
struct EnumTable<DictationPhase> {
    static constexpr std::array<DictationPhaseRow, 18> rows{{
        {DictationPhase::press, u"press"},
        {DictationPhase::jobStart, u"jobStart"},
        {DictationPhase::visible, u"visible"},
        {DictationPhase::engineStarted, u"engineStarted"},
        {DictationPhase::firstAudio, u"firstAudio"},
        {DictationPhase::stop, u"stop"},
        {DictationPhase::finalTranscript, u"finalTranscript"},
        {DictationPhase::cleanupStart, u"cleanupStart"},
        {DictationPhase::overlapStart, u"overlapStart"},
        {DictationPhase::overlapEnd, u"overlapEnd"},
        {DictationPhase::cleanupEnd, u"cleanupEnd"},
        {DictationPhase::targetWaitEnd, u"targetWaitEnd"},
        {DictationPhase::orderWaitEnd, u"orderWaitEnd"},
        {DictationPhase::settleWaitEnd, u"settleWaitEnd"},
        {DictationPhase::modifierWaitEnd, u"modifierWaitEnd"},
        {DictationPhase::deliveryAttemptEnd, u"deliveryAttemptEnd"},
        {DictationPhase::cardShown, u"cardShown"},
        {DictationPhase::deliveryConfirmed, u"deliveryConfirmed"},
    }};
};
static_assert(enumRowsInDeclarationOrder<DictationPhase>());
