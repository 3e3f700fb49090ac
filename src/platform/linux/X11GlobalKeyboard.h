#pragma once
// The session's X11 keyboard: XInput2 raw events observe every key, passive
// key grabs take the few keys the trigger keys need, xkbcommon names keys.
#include "platform/GlobalKeyboard.h"

class X11GlobalKeyboard final : public GlobalKeyboard {
public:
    std::unique_ptr<KeyboardTap> openTap(Handler handler) override;
    bool isFree(qint64 keyCode, quint64 modifiers) override;
    std::optional<QString> layoutLabel(qint64 keyCode) override;
};
