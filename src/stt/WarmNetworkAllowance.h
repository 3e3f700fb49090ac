#pragma once
// Whether the warm connection may use the network, readable from any thread.
#include <mutex>

class WarmNetworkAllowance {
public:
    bool value() const
    {
        std::lock_guard lock(m_lock);
        return m_available;
    }
    void set(bool available)
    {
        std::lock_guard lock(m_lock);
        m_available = available;
    }

private:
    mutable std::mutex m_lock;
    bool m_available = true;
};
