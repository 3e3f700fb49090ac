#pragma once
// A user's keys on the private display: each key pressed through XTest, and
// its key-down and key-up events raised through the input seam. Keys posted
// through XTest are this application's own to the platform's input watcher
// (that is how it tells its paste keystroke from the user's), so the events a
// learner counts have to come through the seam, as the watcher would report a
// real keyboard's.
#include "platform/InputActivity.h"
#include "platform/fake/FakeInputActivity.h"

#include <QtGlobal>
#include <functional>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

class XTestUserKeys {
public:
    // `stamp` gives each event its time; without it events carry none.
    explicit XTestUserKeys(FakeInputActivity& input, std::function<quint64()> stamp = {})
        : m_input(input)
        , m_stamp(std::move(stamp))
        , m_display(XOpenDisplay(nullptr))
    {
    }
    ~XTestUserKeys()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    XTestUserKeys(const XTestUserKeys&) = delete;
    XTestUserKeys& operator=(const XTestUserKeys&) = delete;

    bool connected() const { return m_display != nullptr; }

    void press(KeySym sym, quint16 position)
    {
        const KeyCode code = XKeysymToKeycode(m_display, sym);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XFlush(m_display);
        for (const quint32 type : {quint32(InputEvent::keyDown), quint32(InputEvent::keyUp)}) {
            InputEvent event;
            event.type = type;
            event.keyCode = position;
            if (m_stamp)
                event.timestamp = m_stamp();
            m_input.raise(event);
        }
    }

private:
    FakeInputActivity& m_input;
    std::function<quint64()> m_stamp;
    Display* m_display;
};
