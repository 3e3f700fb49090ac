#include "platform/KeyPositions.h"

#include <array>

namespace {
// Indexed by the Linux input event code (the X11 key code minus 8).
constexpr quint16 U = KeyPositions::unknown;
constexpr std::array<quint16, 128> byEvdev{{
    U,  53, 18,  19,  20,  21, 23,  22,  26,  28,  25,  29,  27,  24,  51,  48, // 0-15: esc, 1-0, - =, bksp, tab
    12, 13, 14,  15,  17,  16, 32,  34,  31,  35,  33,  30,  36,  59,  0,   1, // 16-31: q-p [ ] return ctrl a s
    2,  3,  5,   4,   38,  40, 37,  41,  39,  50,  56,  42,  6,   7,   8,   9, // 32-47: d-l ; ' ` shift \ z x c v
    11, 45, 46,  43,  47,  44, 60,  67,  58,  49,  57,  122, 120, 99,  118, 96, // 48-63: b n m , . / rshift kp* alt
    97, 98, 100, 101, 109, 71, U,   89,  91,  92,  78,  86,  87,  88,  69,  83, // 64-79: f6-f10 numlock scroll kp
    84, 85, 82,  65,  U,   U,  10,  103, 111, U,   U,   U,   U,   U,   U,   U, // 80-95: kp1-3 kp0 kp. 102nd f11 f12
    76, 62, 75,  U,   61,  U,  115, 126, 116, 123, 124, 119, 125, 121, 114, 117, // 96-111: kpenter rctrl kp/ altgr
    U,  U,  U,   U,   U,   U,  U,   81,  U,   U,   U,   U,   U,   55,  54,  U, // 112-127: kp= lmeta rmeta
}};
}

quint16 KeyPositions::fromX11(quint32 x11KeyCode)
{
    if (x11KeyCode < 8 || x11KeyCode - 8 >= byEvdev.size())
        return unknown;
    return byEvdev[x11KeyCode - 8];
}

quint64 KeyPositions::modifierFlag(quint16 code)
{
    switch (code) {
    case shift:
    case rightShift:
        return Flags::shift;
    case control:
    case rightControl:
        return Flags::control;
    case option:
    case rightOption:
        return Flags::option;
    case command:
    case rightCommand:
        return Flags::command;
    default:
        return 0;
    }
}
