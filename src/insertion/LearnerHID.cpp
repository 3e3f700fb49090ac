#include "insertion/LearnerHID.h"

LearnerCounters LearnerHID::fromEventCounters(const InputActivity::Counters& c)
{
    const auto v = [&](quint32 type) { return c.value(type, 0); };
    LearnerCounters out;
    out.keyDown = v(InputEvent::keyDown);
    out.keyUp = v(InputEvent::keyUp);
    out.flagsChanged = v(InputEvent::flagsChanged);
    out.mouseDown
        = quint32(v(InputEvent::leftMouseDown) + v(InputEvent::rightMouseDown) + v(InputEvent::otherMouseDown));
    out.mouseUp = quint32(v(InputEvent::leftMouseUp) + v(InputEvent::rightMouseUp) + v(InputEvent::otherMouseUp));
    out.mouseDragged = quint32(v(InputEvent::leftMouseDragged) + v(InputEvent::rightMouseDragged)
                               + v(InputEvent::otherMouseDragged));
    return out;
}

LearnerCounters LearnerHID::counters(InputActivity& input)
{
    return fromEventCounters(input.counters());
}
