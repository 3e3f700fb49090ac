#pragma once
// The session's X11 keyboard: the key stream through X11KeyboardTap, and on
// an XCB connection of its own the two questions the shortcut picker asks:
// can a chord be grabbed (no other client holds it), and what does the
// current layout print on a key (xkbcommon).
#include "core/time/Clock.h"
#include "platform/GlobalKeyboard.h"

#include <QMutex>
#include <memory>

class X11Display;
struct xcb_connection_t;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

class X11GlobalKeyboard final : public GlobalKeyboard {
public:
    X11GlobalKeyboard();
    ~X11GlobalKeyboard() override;

    std::unique_ptr<KeyboardTap> openTap(Handler handler) override;
    bool isFree(qint64 keyCode, quint64 modifiers) override;
    std::optional<QString> layoutLabel(qint64 keyCode) override;
    std::unique_ptr<KeyReader> makeKeyReader() override;
    std::optional<bool> isHeld(qint64 keyCode) override;
    std::optional<quint64> heldModifiers() override;

private:
    struct FreeXkb {
        void operator()(xkb_context* p) const;
        void operator()(xkb_keymap* p) const;
        void operator()(xkb_state* p) const;
    };

    // The connection, opened on first use; null when no display answers.
    xcb_connection_t* connection();
    bool readLayout();

    QMutex m_mutex;
    // An Xlib connection of its own for the key state (modifier keys are
    // found through the keymap, which the key table reads with Xlib).
    std::unique_ptr<X11Display> m_keyState;
    xcb_connection_t* m_connection = nullptr;
    std::unique_ptr<xkb_context, FreeXkb> m_context;
    std::unique_ptr<xkb_keymap, FreeXkb> m_keymap;
    std::unique_ptr<xkb_state, FreeXkb> m_state;
    std::optional<Clock::Duration> m_layoutReadAt; // uptime
};
