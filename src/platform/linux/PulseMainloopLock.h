#pragma once
// Holds a libpulse threaded mainloop's lock for one scope. Every call into a
// context or stream from outside the mainloop thread needs it.
#include <pulse/thread-mainloop.h>

class PulseMainloopLock {
public:
    explicit PulseMainloopLock(pa_threaded_mainloop* loop)
        : m_loop(loop)
    {
        pa_threaded_mainloop_lock(m_loop);
    }
    ~PulseMainloopLock() { pa_threaded_mainloop_unlock(m_loop); }
    PulseMainloopLock(const PulseMainloopLock&) = delete;
    PulseMainloopLock& operator=(const PulseMainloopLock&) = delete;

private:
    pa_threaded_mainloop* m_loop;
};
