#include "platform/Display.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace platform {

QByteArray ForcedPlatform(const QByteArray& qtPlatform, const QByteArray& waylandDisplay, const QByteArray& sessionType,
                          const QByteArray& x11Display) {
    if (!qtPlatform.isEmpty()) return {};
    const bool wayland = !waylandDisplay.isEmpty() || sessionType.compare("wayland", Qt::CaseInsensitive) == 0;
    if (!wayland || x11Display.isEmpty()) return {};
    return QByteArrayLiteral("xcb");
}

void PrepareDisplay() {
    const QByteArray forced = ForcedPlatform(qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"),
                                             qgetenv("XDG_SESSION_TYPE"), qgetenv("DISPLAY"));
    if (!forced.isEmpty()) qputenv("QT_QPA_PLATFORM", forced);
    // The clock repaints a few small labels a second. With shared-memory images the X connection waits for the
    // server to release the previous image before each repaint, a round trip that costs more than sending the
    // few kilobytes of a label through the socket. The user may still choose otherwise.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", QByteArray("1"));
}

namespace {

struct HeldNote {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler g_previousHandler = nullptr;
QVector<HeldNote>* g_heldNotes = nullptr;

void watchConnection(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // The only fatal message while the application object is made is the failed connection: no platform could
        // be set up. Nothing was opened yet that would need closing.
        std::fputs(NoDisplayMessage(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    const QByteArray category(context.category ? context.category : "");
    if (category.startsWith("qt.qpa") && g_heldNotes) {
        g_heldNotes->push_back({type, category, text});
        return;
    }
    // Qt hands back its default handler when no other was installed.
    if (g_previousHandler) g_previousHandler(type, context, text);
}

}  // namespace

const char* NoDisplayMessage() {
    return "Horaweld needs a graphical display (an X server or a Wayland session) and found none; "
           "`make run` starts a virtual one.";
}

void WatchDisplayConnection() {
    if (!g_heldNotes) g_heldNotes = new QVector<HeldNote>;
    g_previousHandler = qInstallMessageHandler(watchConnection);
}

void DisplayConnected() {
    qInstallMessageHandler(g_previousHandler);
    if (!g_heldNotes) return;
    const QVector<HeldNote> notes = *g_heldNotes;
    delete g_heldNotes;
    g_heldNotes = nullptr;
    for (const HeldNote& note : notes) {
        const QMessageLogContext context(nullptr, 0, nullptr, note.category.constData());
        qt_message_output(note.type, context, note.text);
    }
}

}  // namespace platform
