#pragma once
// Why correction learning is told to stop or decide; logged by raw value.
#include "core/EnumTable.h"

enum class LearnerCancelReason {
    newDictation,
    retry,
    monitor,
    sleep,
    appInsertion,
    newArming,
    toggleOff,
    removed,
    edited,
    cleared
};

template <>
struct EnumTable<LearnerCancelReason> {
    struct Row {
        LearnerCancelReason value;
        QStringView raw;
    };
    static constexpr std::array<Row, 10> rows{{
        {LearnerCancelReason::newDictation, u"new-dictation"},
        {LearnerCancelReason::retry, u"retry"},
        {LearnerCancelReason::monitor, u"monitor"},
        {LearnerCancelReason::sleep, u"sleep"},
        {LearnerCancelReason::appInsertion, u"app-insertion"},
        {LearnerCancelReason::newArming, u"new-arming"},
        {LearnerCancelReason::toggleOff, u"toggle-off"},
        {LearnerCancelReason::removed, u"removed"},
        {LearnerCancelReason::edited, u"edited"},
        {LearnerCancelReason::cleared, u"cleared"},
    }};
    static_assert(enumRowsInDeclarationOrder<LearnerCancelReason>());
};
