#pragma once
// The product's key codes: one number per physical key position, whatever
// the layout (the letter A's position is 0, Return is 36, Delete 51, Tab 48),
// and the device-independent modifier flags that go with them. The X11 layer
// turns its key codes (evdev code + 8) into these through one table, so the
// trigger keys and correction learning speak the same codes.
//
// Modifier positions follow the keyboard: Control is Control (59, right 62),
// Alt is Option (58, AltGr 61), Super is Command (55, right 54). What a
// held key means for an edit gesture is the learner's own table.
#include <QtGlobal>
#include <optional>

namespace KeyPositions {
inline constexpr quint16 unknown = 0xFFFF;

inline constexpr quint16 returnKey = 36;
inline constexpr quint16 tab = 48;
inline constexpr quint16 space = 49;
inline constexpr quint16 deleteBackward = 51;
inline constexpr quint16 escape = 53;
inline constexpr quint16 rightCommand = 54;
inline constexpr quint16 command = 55;
inline constexpr quint16 shift = 56;
inline constexpr quint16 capsLock = 57;
inline constexpr quint16 option = 58;
inline constexpr quint16 control = 59;
inline constexpr quint16 rightShift = 60;
inline constexpr quint16 rightOption = 61;
inline constexpr quint16 rightControl = 62;
inline constexpr quint16 keypadEnter = 76;
inline constexpr quint16 home = 115;
inline constexpr quint16 deleteForward = 117;
inline constexpr quint16 end = 119;
inline constexpr quint16 leftArrow = 123;
inline constexpr quint16 rightArrow = 124;
inline constexpr quint16 downArrow = 125;
inline constexpr quint16 upArrow = 126;

// Device-independent modifier flags (the values TriggerKey stores).
namespace Flags {
inline constexpr quint64 shift = 0x20000;
inline constexpr quint64 control = 0x40000;
inline constexpr quint64 option = 0x80000;
inline constexpr quint64 command = 0x100000;
inline constexpr quint64 function = 0x800000;
}

// The product code of an X11 key code; `unknown` for keys without a position.
quint16 fromX11(quint32 x11KeyCode);
// The flag a modifier position sets; 0 for other keys.
quint64 modifierFlag(quint16 code);
}
