#pragma once
// The session's X11 keyboard: the key stream through X11KeyboardTap, and on
// an XCB connection of its own the two questions the shortcut picker asks:
// can a chord be grabbed (no other client holds it), and what does the
// current layout print on a key (xkbcommon).
#include "platform/GlobalKeyboard.h"

#include <QMutex>

struct xcb_connection_t;

class X11GlobalKeyboard final : public GlobalKeyboard {
public:
    X11GlobalKeyboard();
    ~X11GlobalKeyboard() override;

    std::unique_ptr<KeyboardTap> openTap(Handler handler) override;
    bool isFree(qint64 keyCode, quint64 modifiers) override;
    std::optional<QString> layoutLabel(qint64 keyCode) override;

private:
    // The connection, opened on first use; null when no display answers.
    xcb_connection_t* connection();

    QMutex m_mutex;
    xcb_connection_t* m_connection = nullptr;
};
