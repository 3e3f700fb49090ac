#pragma once
// KeyTranslator over xkbcommon: the keymap of the display's core keyboard
// (or one built from names), the group the server has active, and the
// compose table of the user's locale for dead keys.
#include "platform/KeyTranslator.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

class XkbKeyTranslator final : public KeyTranslator {
public:
    // Takes ownership of the context and keymap. `display` is an X11
    // Display* whose active group is followed; null for a fixed group 0.
    XkbKeyTranslator(xkb_context* context, xkb_keymap* keymap, void* display, QString name);
    ~XkbKeyTranslator() override;

    std::optional<QString> currentLayout() override;
    Result press(quint16 keyCode, bool shift, bool capsLock, bool option) override;
    void reset() override;

private:
    unsigned group();

    xkb_context* m_context;
    xkb_keymap* m_keymap;
    xkb_state* m_state;
    xkb_compose_table* m_composeTable = nullptr;
    xkb_compose_state* m_compose = nullptr;
    void* m_display;
    QString m_name;
};
