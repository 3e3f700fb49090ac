#include "platform/linux/X11KeyTable.h"

#include <QList>
#include <array>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

constexpr quint64 shift = 0x20000;
constexpr quint64 control = 0x40000;
constexpr quint64 option = 0x80000;
constexpr quint64 command = 0x100000;
constexpr quint64 fn = 0x800000;
constexpr quint64 capsLock = 0x10000;

struct ModifierRow {
    unsigned long keysym;
    qint64 code;
    quint64 flagBits; // device-independent bit and the bit of the physical key
};

// Modifier keys by the symbol they carry.
constexpr std::array<ModifierRow, 13> modifierRows{{
    {XK_Shift_L, 56, shift | 0x2},
    {XK_Shift_R, 60, shift | 0x4},
    {XK_Control_L, 59, control | 0x1},
    {XK_Control_R, 63, fn}, // serves the fn key
    {XK_Alt_L, 58, option | 0x20},
    {XK_Meta_L, 58, option | 0x20},
    {XK_Alt_R, 61, option | 0x40},
    {XK_Meta_R, 61, option | 0x40},
    {XK_ISO_Level3_Shift, 61, option | 0x40},
    {XK_Super_L, 55, command | 0x8},
    {XK_Hyper_L, 55, command | 0x8},
    {XK_Super_R, 54, command | 0x10},
    {XK_Caps_Lock, 57, capsLock},
}};

// Product key codes that have no key of their own, and the code whose key serves them.
struct ServedRow {
    qint64 code;
    qint64 servedBy;
};
constexpr std::array<ServedRow, 1> servedRows{{{62, 63}}};

struct KeyRow {
    qint64 code;
    int xKeyCode; // evdev key code
};

// Ordinary keys by their place on the keyboard.
constexpr std::array<KeyRow, 101> keyRows{{
    // Letters, digits and punctuation of the main block.
    {0, 38},
    {1, 39},
    {2, 40},
    {3, 41},
    {4, 43},
    {5, 42},
    {6, 52},
    {7, 53},
    {8, 54},
    {9, 55},
    {10, 94},
    {11, 56},
    {12, 24},
    {13, 25},
    {14, 26},
    {15, 27},
    {16, 29},
    {17, 28},
    {18, 10},
    {19, 11},
    {20, 12},
    {21, 13},
    {22, 15},
    {23, 14},
    {24, 21},
    {25, 18},
    {26, 16},
    {27, 20},
    {28, 17},
    {29, 19},
    {30, 35},
    {31, 32},
    {32, 30},
    {33, 34},
    {34, 31},
    {35, 33},
    {37, 46},
    {38, 44},
    {39, 48},
    {40, 45},
    {41, 47},
    {42, 51},
    {43, 59},
    {44, 61},
    {45, 57},
    {46, 58},
    {47, 60},
    {50, 49},
    // Return, Tab, Space, Backspace, Escape.
    {36, 36},
    {48, 23},
    {49, 65},
    {51, 22},
    {53, 9},
    // Keypad.
    {65, 91},
    {67, 63},
    {69, 86},
    {71, 77},
    {75, 106},
    {76, 104},
    {78, 82},
    {81, 125},
    {82, 90},
    {83, 87},
    {84, 88},
    {85, 89},
    {86, 83},
    {87, 84},
    {88, 85},
    {89, 79},
    {91, 80},
    {92, 81},
    // Function keys.
    {122, 67},
    {120, 68},
    {99, 69},
    {118, 70},
    {96, 71},
    {97, 72},
    {98, 73},
    {100, 74},
    {101, 75},
    {109, 76},
    {103, 95},
    {111, 96},
    {105, 191},
    {107, 192},
    {113, 193},
    {106, 194},
    {64, 195},
    {79, 196},
    {80, 197},
    {90, 198},
    // Navigation: Insert (Help), Home, Page Up, Delete, End, Page Down, arrows.
    {114, 118},
    {115, 110},
    {116, 112},
    {117, 119},
    {119, 115},
    {121, 117},
    {123, 113},
    {124, 114},
    {125, 116},
    {126, 111},
}};

}

namespace X11KeyTable {

ProductKey productKey(int xKeyCode, unsigned long keysym)
{
    for (const ModifierRow& row : modifierRows) {
        if (row.keysym == keysym)
            return {row.code, row.flagBits, true, row.flagBits == capsLock};
    }
    for (const KeyRow& row : keyRows) {
        if (row.xKeyCode == xKeyCode)
            return {row.code};
    }
    return {unnamedKeyOffset + xKeyCode};
}

QList<int> xKeyCodes(Display* display, qint64 productCode)
{
    productCode = servingKeyCode(productCode);
    QList<int> codes;
    bool isModifier = false;
    for (const ModifierRow& row : modifierRows) {
        if (row.code != productCode)
            continue;
        isModifier = true;
        const KeyCode code = XKeysymToKeycode(display, row.keysym);
        if (code && !codes.contains(code))
            codes.append(code);
    }
    if (isModifier)
        return codes;
    if (const std::optional<int> code = ordinaryXKeyCode(productCode))
        return {*code};
    return {};
}

std::optional<int> ordinaryXKeyCode(qint64 productCode)
{
    for (const KeyRow& row : keyRows) {
        if (row.code == productCode)
            return row.xKeyCode;
    }
    if (productCode > unnamedKeyOffset && productCode < unnamedKeyOffset + 256)
        return int(productCode - unnamedKeyOffset);
    return std::nullopt;
}

qint64 servingKeyCode(qint64 productCode)
{
    for (const ServedRow& row : servedRows) {
        if (row.code == productCode)
            return row.servedBy;
    }
    return productCode;
}

unsigned int xModifierMask(quint64 modifiers)
{
    unsigned int mask = 0;
    if (modifiers & shift)
        mask |= ShiftMask;
    if (modifiers & control)
        mask |= ControlMask;
    if (modifiers & option)
        mask |= Mod1Mask;
    if (modifiers & command)
        mask |= Mod4Mask;
    return mask;
}

quint64 productModifiers(unsigned int xMask)
{
    quint64 modifiers = 0;
    if (xMask & ShiftMask)
        modifiers |= shift;
    if (xMask & ControlMask)
        modifiers |= control;
    if (xMask & Mod1Mask)
        modifiers |= option;
    if (xMask & Mod4Mask)
        modifiers |= command;
    return modifiers;
}

}
