#pragma once
// Whether the focused element is still the field a dictation went into.
#include <QString>

struct WatchIdentity {
    enum class Kind { moved, same, destroyed, secure, unreadable };
    Kind kind = Kind::unreadable;
    // For `moved`: "app", "focus", "window" or "role".
    QString reason;

    static WatchIdentity moved(const QString& why) { return {Kind::moved, why}; }
    static WatchIdentity same() { return {Kind::same, {}}; }
    static WatchIdentity destroyed() { return {Kind::destroyed, {}}; }
    static WatchIdentity secure() { return {Kind::secure, {}}; }
    static WatchIdentity unreadable() { return {Kind::unreadable, {}}; }

    friend bool operator==(const WatchIdentity& a, const WatchIdentity& b)
    {
        return a.kind == b.kind && (a.kind != Kind::moved || a.reason == b.reason);
    }
};
