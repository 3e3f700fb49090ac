#pragma once
// What the trigger-key monitor reports to its listener: a trigger going down
// or up, another key pressed while a trigger is held (or while key-downs are
// wanted), Escape, an interruption of the key stream, or the paste-last
// shortcut. Two events are equal when their kinds and payloads are; triggers
// compare by their stored raw value.
#include "product/TriggerKey.h"

#include <QString>
#include <ostream>

class HotkeyEvent {
public:
    enum class Kind { triggerDown, triggerUp, otherKeyDown, escape, monitorInterrupted, pasteLast };

    static HotkeyEvent triggerDown(const TriggerKey& key) { return {Kind::triggerDown, key, 0}; }
    static HotkeyEvent triggerUp(const TriggerKey& key) { return {Kind::triggerUp, key, 0}; }
    static HotkeyEvent otherKeyDown(qint64 keyCode) { return {Kind::otherKeyDown, TriggerKey::fn, keyCode}; }
    static HotkeyEvent escape() { return {Kind::escape, TriggerKey::fn, 0}; }
    static HotkeyEvent monitorInterrupted() { return {Kind::monitorInterrupted, TriggerKey::fn, 0}; }
    static HotkeyEvent pasteLast() { return {Kind::pasteLast, TriggerKey::fn, 0}; }

    Kind kind() const { return m_kind; }
    bool isTrigger() const { return m_kind == Kind::triggerDown || m_kind == Kind::triggerUp; }
    // The trigger of a triggerDown or triggerUp; fn for the other kinds.
    const TriggerKey& trigger() const { return m_trigger; }
    // The product key code of an otherKeyDown; 0 for the other kinds.
    qint64 keyCode() const { return m_keyCode; }

    // A short form for diagnostic lines: "triggerDown(fn)", "otherKeyDown(12)", "escape".
    QString description() const;

    bool operator==(const HotkeyEvent& other) const
    {
        return m_kind == other.m_kind && m_keyCode == other.m_keyCode && (!isTrigger() || m_trigger == other.m_trigger);
    }

    // How a test failure shows the event.
    friend void PrintTo(const HotkeyEvent& event, std::ostream* out) { *out << event.description().toStdString(); }

private:
    HotkeyEvent(Kind kind, TriggerKey trigger, qint64 keyCode)
        : m_kind(kind)
        , m_trigger(trigger)
        , m_keyCode(keyCode)
    {
    }

    Kind m_kind;
    TriggerKey m_trigger;
    qint64 m_keyCode;
};
