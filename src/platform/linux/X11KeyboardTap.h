#pragma once
// The X11 key stream on a connection and a thread of its own (Xlib is
// called from that thread only). XInput2 raw
// events observe every key, modifier, button and scroll of the session;
// each goes to the handler on the main thread. Keys that may have to be
// taken are grabbed passively in synchronous mode: when one is pressed the
// server holds the keyboard until the handler's answer for that press comes
// back, then the press is either taken (and the grab let go at once, so
// every later key reaches the application as usual) or replayed to the
// focused window. An answer that does not come in time lets the key pass.
// The release of a taken key reaches the application: X11 cannot take it
// without taking every key typed meanwhile. A lost connection turns the tap
// invalid and is reported to the handler as a disabled tap.
#include "platform/GlobalKeyboard.h"

#include <memory>
#include <thread>

class X11KeyboardTap final : public KeyboardTap {
public:
    // Absent when the display cannot be opened or has no XInput 2.2.
    static std::unique_ptr<X11KeyboardTap> open(GlobalKeyboard::Handler handler);
    ~X11KeyboardTap() override;

    bool isValid() const override;
    bool isEnabled() const override;
    void enable() override;
    void invalidate() override;
    void setTakenKeys(const QList<KeyboardChord>& keys) override;

    // A resource of the tap's own connection (for XKillClient in tests).
    unsigned long connectionResource() const;

    struct Shared;

private:
    explicit X11KeyboardTap(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};
