#pragma once
// The slot behind a `shared()`: the one instance, made on first use and
// dropped by a reset.
//
// The instance is made outside the slot's lock, so a constructor may reach any
// other shared instance (and values kept beside its own), and a reset never
// waits for a constructor. Threads asking at once are served by one
// construction: the others wait for it. A constructor that asks for its own
// instance again could only wait for itself; that is a programming fault, and
// it stops the process with a message instead of hanging it.
//
// A reset takes the instance out (`take`) and lets it go outside the lock, so
// a destructor may use other shared instances too. An instance that owns a
// thread or a queue ends with the application: `get(make, end)` registers
// `end` (SharedInstances::endWithApplication), whose body calls `take`.
#include "core/shared/SharedInstances.h"

#include <QtGlobal>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <utility>

template <typename T, typename Holder = std::shared_ptr<T>>
class SharedSlot {
public:
    // The instance, made by `make()` (which returns a Holder) when there is none.
    template <typename Make>
    T& get(Make&& make)
    {
        std::unique_lock lock(m_lock);
        return *ensure(lock, make);
    }

    // The holder itself, for holders that keep the instance across a reset.
    template <typename Make>
    Holder share(Make&& make)
    {
        std::unique_lock lock(m_lock);
        return ensure(lock, make);
    }

    // The holder, made by `make()` when there is none, for an instance that
    // ends with the application: `end` is registered once it exists.
    template <typename Make>
    Holder get(Make&& make, SharedInstances::Reset end)
    {
        Holder holder = share(make);
        SharedInstances::endWithApplication(end);
        return holder;
    }

    // The instance, if one was made.
    Holder peek() const requires std::is_copy_constructible_v<Holder>
    {
        std::lock_guard guard(m_lock);
        return m_instance;
    }

    bool has() const
    {
        std::lock_guard guard(m_lock);
        return bool(m_instance);
    }

    // Puts `instance` in place of the current one and hands the old one back,
    // for the caller to drop outside the lock.
    Holder replace(Holder instance)
    {
        std::lock_guard guard(m_lock);
        return std::exchange(m_instance, std::move(instance));
    }

    Holder take() { return replace(Holder{}); }

private:
    template <typename Make>
    Holder& ensure(std::unique_lock<std::mutex>& lock, Make& make)
    {
        while (!m_instance && m_maker != std::thread::id{}) {
            if (m_maker == std::this_thread::get_id())
                qFatal("The shared %s asked for itself while it was being made", typeid(T).name());
            m_made.wait(lock);
        }
        if (m_instance)
            return m_instance;
        m_maker = std::this_thread::get_id();
        lock.unlock();
        Holder made;
        try {
            made = make();
        } catch (...) {
            lock.lock();
            finishMaking();
            throw;
        }
        lock.lock();
        finishMaking();
        // A reset that came while the instance was made found nothing to take;
        // the new instance stands.
        if (!m_instance)
            m_instance = std::move(made);
        return m_instance;
    }

    void finishMaking()
    {
        m_maker = std::thread::id{};
        m_made.notify_all();
    }

    mutable std::mutex m_lock;
    std::condition_variable m_made;
    std::thread::id m_maker;
    Holder m_instance;
};
