#pragma once
// The desktop's record that starts the application when the user logs in.
// On Linux it is an XDG autostart entry; a desktop that asks the user to
// approve login items would report requiresApproval.
#include <QString>

class LoginItem {
public:
    enum class Status { notRegistered, enabled, requiresApproval, notFound };

    virtual ~LoginItem() = default;
    virtual Status status() const = 0;
    // Both throw AppError when the entry cannot be written or removed.
    virtual void registerItem() = 0;
    virtual void unregisterItem() = 0;
};
