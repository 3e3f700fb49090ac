#include "platform/linux/X11GlobalKeyboard.h"

std::unique_ptr<KeyboardTap> X11GlobalKeyboard::openTap(Handler)
{
    return nullptr;
}

bool X11GlobalKeyboard::isFree(qint64, quint64)
{
    return false;
}

std::optional<QString> X11GlobalKeyboard::layoutLabel(qint64)
{
    return std::nullopt;
}

std::shared_ptr<GlobalKeyboard> GlobalKeyboard::makeLive()
{
    return std::make_shared<X11GlobalKeyboard>();
}
