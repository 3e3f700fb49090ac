#include "platform/linux/X11KeyReader.h"

#include "platform/linux/X11KeyTable.h"

#include <time.h>

namespace {
constexpr quint64 capsLockBit = 0x10000;

std::chrono::nanoseconds uptime()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}
}

KeyboardEvent X11KeyReader::read(quint32 xKeyCode, quint32 keysym, bool press, bool isAutoRepeat)
{
    return make(xKeyCode, keysym, press, isAutoRepeat, true);
}

KeyboardEvent X11KeyReader::readUntracked(quint32 xKeyCode, quint32 keysym, bool press, bool isAutoRepeat)
{
    return make(xKeyCode, keysym, press, isAutoRepeat, false);
}

void X11KeyReader::reset()
{
    m_down.clear();
    m_modifiers.clear();
}

KeyboardEvent X11KeyReader::make(quint32 xKeyCode, quint32 keysym, bool press, bool isAutoRepeat, bool track)
{
    const X11KeyTable::ProductKey key = X11KeyTable::productKey(int(xKeyCode), keysym);
    KeyboardEvent event;
    event.keyCode = key.code;
    event.timestamp = uptime();
    if (press) {
        event.isRepeat = isAutoRepeat || m_down.contains(xKeyCode);
        m_down.insert(xKeyCode);
    } else {
        m_down.remove(xKeyCode);
    }
    if (key.isModifier) {
        if (track && key.isLock && press)
            m_capsLock = !m_capsLock;
        else if (track && !key.isLock && press)
            m_modifiers.insert(xKeyCode, key.flagBits);
        else if (track && !key.isLock)
            m_modifiers.remove(xKeyCode);
        event.type = InputEvent::flagsChanged;
    } else {
        event.type = press ? InputEvent::keyDown : InputEvent::keyUp;
    }
    event.flags = flags();
    return event;
}

quint64 X11KeyReader::flags() const
{
    quint64 word = m_capsLock ? capsLockBit : 0;
    for (const quint64 bits : m_modifiers)
        word |= bits;
    return word;
}
