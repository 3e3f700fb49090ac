#include "platform/linux/X11WindowProperties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
std::optional<QByteArray> property(Display* display, Window window, const char* name, Atom type)
{
    const Atom atom = XInternAtom(display, name, False);
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, atom, 0, 1024, False, type, &actualType, &format, &count, &after, &data)
            != Success
        || !data)
        return std::nullopt;
    const int unit = format == 32 ? int(sizeof(long)) : format / 8;
    QByteArray bytes(reinterpret_cast<const char*>(data), int(count) * unit);
    XFree(data);
    if (actualType == 0)
        return std::nullopt;
    return bytes;
}
}

std::optional<unsigned long> X11WindowProperties::activeWindow(Display* display)
{
    const auto bytes = property(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (!bytes || bytes->size() < int(sizeof(long)))
        return std::nullopt;
    const unsigned long window = *reinterpret_cast<const unsigned long*>(bytes->constData());
    if (window == 0)
        return std::nullopt;
    return window;
}

std::optional<qint32> X11WindowProperties::processOf(Display* display, unsigned long window)
{
    const auto bytes = property(display, window, "_NET_WM_PID", XA_CARDINAL);
    if (!bytes || bytes->size() < int(sizeof(long)))
        return std::nullopt;
    return qint32(*reinterpret_cast<const unsigned long*>(bytes->constData()));
}

std::pair<QString, QString> X11WindowProperties::classOf(Display* display, unsigned long window)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint))
        return {};
    std::pair<QString, QString> out{QString::fromLocal8Bit(hint.res_name), QString::fromLocal8Bit(hint.res_class)};
    XFree(hint.res_name);
    XFree(hint.res_class);
    return out;
}

std::optional<QString> X11WindowProperties::titleOf(Display* display, unsigned long window)
{
    if (const auto utf8 = property(display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False)))
        return QString::fromUtf8(*utf8);
    if (const auto latin = property(display, window, "WM_NAME", XA_STRING))
        return QString::fromLatin1(*latin);
    return std::nullopt;
}

std::vector<unsigned long> X11WindowProperties::clientWindows(Display* display)
{
    const auto bytes = property(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW);
    std::vector<unsigned long> windows;
    if (!bytes)
        return windows;
    const auto* first = reinterpret_cast<const unsigned long*>(bytes->constData());
    windows.assign(first, first + bytes->size() / qsizetype(sizeof(long)));
    return windows;
}

bool X11WindowProperties::isDesktopFurniture(Display* display, unsigned long window)
{
    const auto bytes = property(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    if (!bytes)
        return false;
    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    const Atom desktop = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    const auto* types = reinterpret_cast<const unsigned long*>(bytes->constData());
    for (qsizetype i = 0; i < bytes->size() / qsizetype(sizeof(long)); ++i) {
        if (types[i] == dock || types[i] == desktop)
            return true;
    }
    return false;
}
