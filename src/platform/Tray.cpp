/*
 * Finds the tray's rectangle by asking the X server which window owns the tray selection and where
 * that window lies. The screen number from DISPLAY names the selection, its owner gives the
 * window, and the window's geometry gives the rectangle. Each step waits for the server's reply
 * because the next one needs it, and area is written only once all have succeeded. Built without
 * HORAWELD_X11, the search just returns false.
 */
#include "platform/Tray.h"

#include <QGuiApplication>

#ifdef HORAWELD_X11
#include <xcb/xcb.h>

#include <QByteArray>
#include <cstdlib>
#endif

namespace platform {

#ifdef HORAWELD_X11
namespace {

// Frees an xcb reply on every way out of a scope; xcb allocates replies with malloc, and freeing
// null does nothing.
template <typename Reply>
struct Freed {
    Reply* reply;
    ~Freed() { std::free(reply); }
};

// The window that owns the system-tray selection of the default screen, 0 when none does.
xcb_window_t trayOwner(xcb_connection_t* connection, int screenNumber) {
    // Screen 0 gives _NET_SYSTEM_TRAY_S0.
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber);
    // The 1 asks only for an existing atom: if no program has ever named this selection, the
    // answer is XCB_ATOM_NONE and no atom is created.
    const Freed<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.constData()), nullptr)};
    if (!atom.reply || atom.reply->atom == XCB_ATOM_NONE) return 0;
    const Freed<xcb_get_selection_owner_reply_t> owner{
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom.reply->atom), nullptr)};
    return owner.reply ? owner.reply->owner : 0;
}

bool windowRect(xcb_connection_t* connection, xcb_window_t window, RECT& area) {
    const Freed<xcb_get_geometry_reply_t> geometry{
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr)};
    if (!geometry.reply) return false;
    // A window's own x and y are relative to its parent, so its corner 0, 0 is translated to the
    // root window instead.
    const Freed<xcb_translate_coordinates_reply_t> origin{xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, geometry.reply->root, 0, 0), nullptr)};
    if (!origin.reply) return false;
    area = {origin.reply->dst_x, origin.reply->dst_y, origin.reply->dst_x + geometry.reply->width,
            origin.reply->dst_y + geometry.reply->height};
    return true;
}

}  // namespace
#endif

bool FindNotificationArea(RECT& area) {
#ifdef HORAWELD_X11
    // Null when Qt runs on another platform than X11, such as Wayland.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t* connection = x11->connection();
    int screenNumber = 0;
    if (const char* display = std::getenv("DISPLAY")) {
        const QByteArray text(display);
        const qsizetype dot = text.lastIndexOf('.');
        const qsizetype colon = text.lastIndexOf(':');
        // ":0.1" gives screen 1. A dot before the colon belongs to the host name, so "a.b:0" stays
        // at screen 0.
        if (dot > colon && colon >= 0) screenNumber = text.mid(dot + 1).toInt();
    }
    const xcb_window_t owner = trayOwner(connection, screenNumber);
    return owner != 0 && windowRect(connection, owner, area);
#else
    (void)area;
    return false;
#endif
}

}  // namespace platform
