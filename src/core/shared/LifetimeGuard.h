#pragma once
// Lets delayed work find out whether its owner still exists. The owner holds
// a LifetimeGuard as a member; work queued for later captures a Watcher and
// checks `alive()` on the owner's thread before touching the owner. Destroying
// the guard (with its owner) makes every watcher report false.
#include <memory>

class LifetimeGuard {
public:
    class Watcher {
    public:
        Watcher() = default;
        bool alive() const { return !m_token.expired(); }

    private:
        friend class LifetimeGuard;
        explicit Watcher(std::weak_ptr<const void> token)
            : m_token(std::move(token))
        {
        }
        std::weak_ptr<const void> m_token;
    };

    LifetimeGuard() = default;
    // A copied or moved owner is a different owner: it gets its own guard.
    LifetimeGuard(const LifetimeGuard&) { }
    LifetimeGuard& operator=(const LifetimeGuard&) { return *this; }

    Watcher watch() const { return Watcher(m_token); }

private:
    std::shared_ptr<const void> m_token = std::make_shared<char>(0);
};
