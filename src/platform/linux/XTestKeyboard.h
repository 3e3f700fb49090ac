#pragma once
// Synthetic keystrokes through XTest, on a connection of their own.
#include "platform/SyntheticKeyboard.h"

#include <memory>

class X11Display;

class XTestKeyboard final : public SyntheticKeyboard {
public:
    XTestKeyboard();
    ~XTestKeyboard() override;

    bool postPaste(std::optional<qint32> processIdentifier, QString* failure = nullptr) override;

private:
    std::unique_ptr<X11Display> m_display;
};
