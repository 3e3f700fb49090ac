#pragma once
// Changes of the desktop around a learning session: another application or
// desktop in front, sleep and wake, the session or screen going away.
#include "core/EnumTable.h"

enum class LearnerContextEvent {
    activation,
    spaceChange,
    willSleep,
    didWake,
    sessionResign,
    screensSleep,
    screenLocked
};

template <>
struct EnumTable<LearnerContextEvent> {
    struct Row {
        LearnerContextEvent value;
        QStringView raw;
    };
    static constexpr std::array<Row, 7> rows{{
        {LearnerContextEvent::activation, u"activation"},
        {LearnerContextEvent::spaceChange, u"space-change"},
        {LearnerContextEvent::willSleep, u"will-sleep"},
        {LearnerContextEvent::didWake, u"did-wake"},
        {LearnerContextEvent::sessionResign, u"session-resign"},
        {LearnerContextEvent::screensSleep, u"screens-sleep"},
        {LearnerContextEvent::screenLocked, u"screen-locked"},
    }};
    static_assert(enumRowsInDeclarationOrder<LearnerContextEvent>());
};
