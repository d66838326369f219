#include "platform/x11/Connection.h"

#include <QtGui/qguiapplication_platform.h>

#include <QGuiApplication>

namespace platform::x11 {

xcb_connection_t* Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !qGuiApp) return nullptr;
    const auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const QByteArray& name, AtomLookup lookup) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, lookup == AtomLookup::OnlyIfExists ? 1 : 0,
                                                            static_cast<uint16_t>(name.size()), name.constData());
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

int DefaultScreenNumber() {
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype dot = display.lastIndexOf('.');
    const qsizetype colon = display.lastIndexOf(':');
    return dot > colon && colon >= 0 ? display.mid(dot + 1).toInt() : 0;
}

}  // namespace platform::x11
