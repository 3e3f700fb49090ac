#include "learning/session/SystemLearnerEvents.h"

#include "core/queue/MainQueue.h"
#include "insertion/LearnerHID.h"
#include "learning/session/EditGestures.h"
#include "platform/InputActivity.h"
#include "platform/Workspace.h"

#include <QPointer>

SystemLearnerEvents::SystemLearnerEvents(InputActivity* input, Workspace* workspace)
    : m_input(input)
    , m_workspace(workspace)
{
}

InputActivity& SystemLearnerEvents::input()
{
    return m_input ? *m_input : InputActivity::shared();
}

Workspace& SystemLearnerEvents::workspace()
{
    return m_workspace ? *m_workspace : Workspace::shared();
}

LearnerCounters SystemLearnerEvents::hidCounters()
{
    return LearnerHID::counters(input());
}

std::optional<LearnerEventSourcing::Stop> SystemLearnerEvents::watch(InputHandler inputHandler, ContextHandler context)
{
    auto stopInput = input().watch([inputHandler](const InputEvent& event) {
        if (const auto translated = EditGestures::translate(event))
            inputHandler(*translated);
    });
    if (!stopInput)
        return std::nullopt;

    Workspace& desk = workspace();
    QPointer<Workspace> guarded(&desk);
    // The notices are delivered on the main thread, where the workspace lives.
    const auto on = [&](void (Workspace::*signal)(), LearnerContextEvent event) {
        return QObject::connect(
            &desk, signal, &desk, [context, event] { context(event); }, Qt::QueuedConnection);
    };
    QList<QMetaObject::Connection> connections{
        QObject::connect(
            &desk, &Workspace::applicationActivated, &desk,
            [context](qint32) { context(LearnerContextEvent::activation); }, Qt::QueuedConnection),
        on(&Workspace::desktopChanged, LearnerContextEvent::spaceChange),
        on(&Workspace::willSleep, LearnerContextEvent::willSleep),
        on(&Workspace::didWake, LearnerContextEvent::didWake),
        on(&Workspace::sessionResigned, LearnerContextEvent::sessionResign),
        on(&Workspace::screenSaverActivated, LearnerContextEvent::screensSleep),
        on(&Workspace::sessionLocked, LearnerContextEvent::screenLocked),
    };
    auto remove = [stopInput = *stopInput, connections, guarded] {
        stopInput();
        if (guarded) {
            for (const auto& connection : connections)
                QObject::disconnect(connection);
        }
    };
    return Stop([remove] {
        if (MainQueue::isCurrent())
            remove();
        else
            MainQueue::async(remove);
    });
}
