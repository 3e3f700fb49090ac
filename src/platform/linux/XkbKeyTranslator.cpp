#include "platform/linux/XkbKeyTranslator.h"

#include "platform/KeyPositions.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <clocale>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

XkbKeyTranslator::XkbKeyTranslator(xkb_context* context, xkb_keymap* keymap, void* display, QString name)
    : m_context(context)
    , m_keymap(keymap)
    , m_state(xkb_state_new(keymap))
    , m_display(display)
    , m_name(std::move(name))
{
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    const QByteArray chosen
        = qEnvironmentVariable("LC_ALL", qEnvironmentVariable("LC_CTYPE", qEnvironmentVariable("LANG"))).toUtf8();
    const char* composeLocale = !chosen.isEmpty() ? chosen.constData()
        : (locale && std::string(locale) != "C")  ? locale
                                                  : "en_US.UTF-8";
    m_composeTable = xkb_compose_table_new_from_locale(context, composeLocale, XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (!m_composeTable)
        m_composeTable = xkb_compose_table_new_from_locale(context, "en_US.UTF-8", XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (m_composeTable)
        m_compose = xkb_compose_state_new(m_composeTable, XKB_COMPOSE_STATE_NO_FLAGS);
}

XkbKeyTranslator::~XkbKeyTranslator()
{
    if (m_compose)
        xkb_compose_state_unref(m_compose);
    if (m_composeTable)
        xkb_compose_table_unref(m_composeTable);
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
    if (m_display)
        XCloseDisplay(static_cast<Display*>(m_display));
}

unsigned XkbKeyTranslator::group()
{
    if (!m_display)
        return 0;
    XkbStateRec state{};
    if (XkbGetState(static_cast<Display*>(m_display), XkbUseCoreKbd, &state) != Success)
        return 0;
    return state.group;
}

std::optional<QString> XkbKeyTranslator::currentLayout()
{
    const unsigned g = group();
    if (g >= xkb_keymap_num_layouts(m_keymap))
        return std::nullopt;
    const char* layout = xkb_keymap_layout_get_name(m_keymap, g);
    return m_name + QLatin1Char('/') + QString::number(g) + QLatin1Char('/') + QString::fromUtf8(layout ? layout : "");
}

KeyTranslator::Result XkbKeyTranslator::press(quint16 keyCode, bool shift, bool capsLock, bool option)
{
    const auto x11 = KeyPositions::toX11(keyCode);
    if (!x11)
        return {};
    const auto index = [&](const char* name) {
        const xkb_mod_index_t i = xkb_keymap_mod_get_index(m_keymap, name);
        return i == XKB_MOD_INVALID ? 0u : (1u << i);
    };
    const xkb_mod_mask_t depressed = (shift ? index(XKB_MOD_NAME_SHIFT) : 0) | (option ? index("Mod5") : 0);
    const xkb_mod_mask_t locked = capsLock ? index(XKB_MOD_NAME_CAPS) : 0;
    xkb_state_update_mask(m_state, depressed, 0, locked, 0, 0, group());
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(m_state, *x11);
    if (sym == XKB_KEY_NoSymbol)
        return {};
    if (m_compose && xkb_compose_state_feed(m_compose, sym) == XKB_COMPOSE_FEED_ACCEPTED) {
        switch (xkb_compose_state_get_status(m_compose)) {
        case XKB_COMPOSE_COMPOSING:
            return {Result::Kind::pending, {}};
        case XKB_COMPOSE_COMPOSED: {
            char buffer[64] = {};
            xkb_compose_state_get_utf8(m_compose, buffer, sizeof buffer);
            xkb_compose_state_reset(m_compose);
            const QString text = QString::fromUtf8(buffer);
            if (text.isEmpty())
                return {};
            return {Result::Kind::text, text};
        }
        case XKB_COMPOSE_CANCELLED:
            xkb_compose_state_reset(m_compose);
            return {};
        case XKB_COMPOSE_NOTHING:
            break;
        }
    }
    char buffer[64] = {};
    xkb_state_key_get_utf8(m_state, *x11, buffer, sizeof buffer);
    const QString text = QString::fromUtf8(buffer);
    if (text.isEmpty())
        return {};
    return {Result::Kind::text, text};
}

void XkbKeyTranslator::reset()
{
    if (m_compose)
        xkb_compose_state_reset(m_compose);
}

std::unique_ptr<KeyTranslator> KeyTranslator::live()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    xcb_connection_t* connection = nullptr;
    // The keymap is read through xkbcommon's own connection to the display.
    connection = xcb_connect(nullptr, nullptr);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        XCloseDisplay(display);
        return nullptr;
    }
    xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr);
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    xkb_keymap* keymap = device < 0 || !context
        ? nullptr
        : xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xcb_disconnect(connection);
    if (!keymap) {
        if (context)
            xkb_context_unref(context);
        XCloseDisplay(display);
        return nullptr;
    }
    return std::make_unique<XkbKeyTranslator>(context, keymap, display, QStringLiteral("display"));
}

std::unique_ptr<KeyTranslator> KeyTranslator::named(const QString& layout, const QString& variant)
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return nullptr;
    const QByteArray l = layout.toUtf8();
    const QByteArray v = variant.toUtf8();
    xkb_rule_names names{"evdev", "pc105", l.constData(), v.isEmpty() ? nullptr : v.constData(), nullptr};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) {
        xkb_context_unref(context);
        return nullptr;
    }
    return std::make_unique<XkbKeyTranslator>(context, keymap, nullptr,
                                              layout + QLatin1Char('(') + variant + QLatin1Char(')'));
}
