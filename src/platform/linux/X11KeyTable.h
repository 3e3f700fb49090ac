#pragma once
// The one table between the product's virtual key codes and flag bits and
// the keys of an X11 keyboard. Ordinary keys are matched by their place on
// the keyboard (evdev key codes, which X servers use); modifier keys by the
// symbol the keymap gives them, so a remapped modifier still counts as
// what it does. PC keyboards have no fn key that X11 sees: Right Control
// serves the product's fn key (code 63, fn flag), and the product's right
// Control key (code 62) is served by the same key.
#include <QList>
#include <QtGlobal>
#include <optional>

struct _XDisplay;

namespace X11KeyTable {

// The product's view of one X key.
struct ProductKey {
    qint64 code = 0;
    quint64 flagBits = 0; // what holding it adds to the flag word; 0 for an ordinary key
    bool isModifier = false;
    bool isLock = false; // Caps Lock: its bit toggles on each press
};

// Codes of keys the product has no code for: this offset plus the X key code.
constexpr qint64 unnamedKeyOffset = 1000;

// The product key of an X key code, given the symbol the keymap gives it at
// its first level.
ProductKey productKey(int xKeyCode, unsigned long keysym);
// The X key codes of a product key on this display (a modifier key may sit
// on several keys, or on none).
QList<int> xKeyCodes(_XDisplay* display, qint64 productCode);
// The X key code of a product key that is not a modifier (modifiers depend
// on the keymap); absent for a modifier or an unknown code.
std::optional<int> ordinaryXKeyCode(qint64 productCode);
// The product key code whose physical key serves `productCode` (itself for
// a key of its own).
qint64 servingKeyCode(qint64 productCode);
// X modifier masks of device-independent product modifiers.
unsigned int xModifierMask(quint64 modifiers);
// Device-independent product modifiers of an X modifier mask.
quint64 productModifiers(unsigned int xMask);

}
