#include "platform/linux/X11GlobalKeyboard.h"

#include "core/time/LiveClock.h"
#include "platform/linux/X11Display.h"
#include "platform/linux/X11KeyReader.h"
#include "platform/linux/X11KeyTable.h"
#include "platform/linux/X11KeyboardTap.h"

#include <array>
#include <memory>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <X11/Xlib.h>

namespace {


}

void X11GlobalKeyboard::FreeXkb::operator()(xkb_context* p) const
{
    xkb_context_unref(p);
}
void X11GlobalKeyboard::FreeXkb::operator()(xkb_keymap* p) const
{
    xkb_keymap_unref(p);
}
void X11GlobalKeyboard::FreeXkb::operator()(xkb_state* p) const
{
    xkb_state_unref(p);
}

X11GlobalKeyboard::X11GlobalKeyboard() = default;

X11GlobalKeyboard::~X11GlobalKeyboard()
{
    m_state.reset();
    m_keymap.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::unique_ptr<KeyboardTap> X11GlobalKeyboard::openTap(Handler handler)
{
    return X11KeyboardTap::open(std::move(handler));
}

xcb_connection_t* X11GlobalKeyboard::connection()
{
    if (m_connection && xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
    if (!m_connection) {
        const QByteArray name = qgetenv("DISPLAY");
        if (name.isEmpty())
            return nullptr;
        xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return nullptr;
        }
        m_connection = connection;
    }
    return m_connection;
}

bool X11GlobalKeyboard::isFree(qint64 keyCode, quint64 modifiers)
{
    // Modifier keys alone are never grabbed as chords; a chord's key is an ordinary key.
    const std::optional<int> code = X11KeyTable::ordinaryXKeyCode(keyCode);
    QMutexLocker lock(&m_mutex);
    xcb_connection_t* c = connection();
    if (!c || !code)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto mask = uint16_t(X11KeyTable::xModifierMask(modifiers));
    // A desktop usually binds its shortcuts with Num Lock on and off alike.
    static constexpr std::array<uint16_t, 2> variants{0, XCB_MOD_MASK_2};
    for (const uint16_t variant : variants) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            c, 1, root, uint16_t(mask | variant), xcb_keycode_t(*code), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            free(error);
            return false;
        }
        xcb_ungrab_key(c, xcb_keycode_t(*code), root, uint16_t(mask | variant));
    }
    xcb_flush(c);
    return true;
}

std::optional<QString> X11GlobalKeyboard::layoutLabel(qint64 keyCode)
{
    const std::optional<int> code = X11KeyTable::ordinaryXKeyCode(keyCode);
    QMutexLocker lock(&m_mutex);
    if (!code || !readLayout())
        return std::nullopt;
    // The unshifted symbol in the layout in use now.
    const xkb_layout_index_t layout = xkb_state_serialize_layout(m_state.get(), XKB_STATE_LAYOUT_EFFECTIVE);
    const xkb_keysym_t* symbols = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(m_keymap.get(), xkb_keycode_t(*code), layout, 0, &symbols);
    if (count < 1)
        return std::nullopt;
    char text[16] = {};
    const int written = xkb_keysym_to_utf8(symbols[0], text, sizeof text);
    if (written <= 1)
        return std::nullopt;
    const QString label = QString::fromUtf8(text);
    // Dead keys and control characters print nothing of their own.
    if (label.isEmpty() || !label.at(0).isPrint())
        return std::nullopt;
    return label;
}

// The keymap and the layout in use, read again when a second has passed:
// labels are asked for in bursts (a settings page), and the user may switch
// layouts between them.
bool X11GlobalKeyboard::readLayout()
{
    const Clock::Duration now = LiveClock::shared().uptime();
    if (m_keymap && m_state && m_layoutReadAt && now - *m_layoutReadAt < std::chrono::seconds(1))
        return true;
    m_state.reset();
    m_keymap.reset();
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    if (!xkb_x11_setup_xkb_extension(c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return false;
    const int32_t device = xkb_x11_get_core_keyboard_device_id(c);
    if (!m_context)
        m_context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (device < 0 || !m_context)
        return false;
    m_keymap.reset(xkb_x11_keymap_new_from_device(m_context.get(), c, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (m_keymap)
        m_state.reset(xkb_x11_state_new_from_device(m_keymap.get(), c, device));
    m_layoutReadAt = now;
    return m_keymap && m_state;
}

std::unique_ptr<KeyReader> X11GlobalKeyboard::makeKeyReader()
{
    return std::make_unique<X11KeyReader>();
}

qint64 GlobalKeyboard::servingKeyCode(qint64 keyCode)
{
    return X11KeyTable::servingKeyCode(keyCode);
}

std::shared_ptr<GlobalKeyboard> GlobalKeyboard::makeLive()
{
    return std::make_shared<X11GlobalKeyboard>();
}

std::optional<bool> X11GlobalKeyboard::isHeld(qint64 keyCode)
{
    QMutexLocker lock(&m_mutex);
    if (!m_keyState)
        m_keyState = std::make_unique<X11Display>();
    QMutexLocker displayLock(&m_keyState->mutex());
    Display* display = m_keyState->display();
    if (!display)
        return std::nullopt;
    const QList<int> codes = X11KeyTable::xKeyCodes(display, keyCode);
    if (codes.isEmpty())
        return std::nullopt;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    for (const int code : codes) {
        if (code >= 0 && code < 256 && (keys[code / 8] & (1 << (code % 8))))
            return true;
    }
    return false;
}

std::optional<quint64> X11GlobalKeyboard::heldModifiers()
{
    QMutexLocker lock(&m_mutex);
    if (!m_keyState)
        m_keyState = std::make_unique<X11Display>();
    QMutexLocker displayLock(&m_keyState->mutex());
    Display* display = m_keyState->display();
    if (!display)
        return std::nullopt;
    // The pointer query carries the server's modifier state with it.
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask))
        return std::nullopt;
    return X11KeyTable::productModifiers(mask);
}
