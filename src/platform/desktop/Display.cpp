#include "platform/desktop/Display.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// The first platform of a QT_QPA_PLATFORM list ("wayland;xcb" tries Wayland first), without its options
// ("wayland:option").
bool asksForWayland(const QByteArray& qtPlatform) {
    const QByteArray first = qtPlatform.split(';').value(0).split(':').value(0).trimmed().toLower();
    return first == "wayland" || first.startsWith("wayland-");
}

bool platformArgumentGiven(const QStringList& arguments) {
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("-platform") || arguments[i] == QLatin1String("--platform")) return true;
    }
    return false;
}

// Whether the run asked for X against the user's QT_QPA_PLATFORM, and whether it asked for X at all.
bool g_overridesUser = false;
bool g_forcedX = false;

}  // namespace

PlatformChoice ChoosePlatform(const QByteArray& qtPlatform, const QByteArray& waylandDisplay,
                              const QByteArray& sessionType, const QByteArray& x11Display, bool platformArgument) {
    if (platformArgument || x11Display.isEmpty()) return {};
    if (!qtPlatform.isEmpty()) {
        if (!asksForWayland(qtPlatform)) return {};
        return {QByteArrayLiteral("xcb;") + qtPlatform, true};
    }
    const bool wayland = !waylandDisplay.isEmpty() || sessionType.compare("wayland", Qt::CaseInsensitive) == 0;
    if (!wayland) return {};
    return {QByteArrayLiteral("xcb;wayland"), false};
}

void PrepareDisplay(const QStringList& arguments) {
    const PlatformChoice choice =
        ChoosePlatform(qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"),
                       qgetenv("DISPLAY"), platformArgumentGiven(arguments));
    if (!choice.platform.isEmpty()) qputenv("QT_QPA_PLATFORM", choice.platform);
    g_forcedX = !choice.platform.isEmpty();
    g_overridesUser = choice.overridesUser;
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

void say(const QString& line) {
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

// Qt says so in a note of its plugin loader before it gives up, whatever else was tried after it.
bool aPluginWasMissing() {
    if (!g_heldNotes) return false;
    for (const HeldNote& note : *g_heldNotes) {
        if (note.text.contains(QLatin1String("Could not find the Qt platform plugin"))) return true;
    }
    return false;
}

void watchConnection(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // The only fatal message while the application object is made is that no platform could be set up: the
        // plugin asked for does not exist, or the display cannot be reached. Nothing was opened yet that would
        // need closing.
        if (aPluginWasMissing()) {
            for (const HeldNote& note : *g_heldNotes) {
                const bool named = !note.category.isEmpty() && note.category != "default";
                say(named ? QString::fromLatin1(note.category) + QLatin1String(": ") + note.text : note.text);
            }
            QString words = text;
            while (words.endsWith(QLatin1Char('\n'))) words.chop(1);
            say(words);
        } else {
            say(QString::fromLatin1(NoDisplayMessage()));
        }
        std::fflush(stderr);
        std::_Exit(1);
    }
    // Everything said meanwhile is said of the connection, some of it (a Wayland display that is not there) without
    // a category of the platform plugins.
    if (g_heldNotes) {
        g_heldNotes->push_back({type, QByteArray(context.category ? context.category : ""), text});
        return;
    }
    // Qt hands back its default handler when no other was installed.
    if (g_previousHandler) g_previousHandler(type, context, text);
}

// The notes of an X connection the program tried on its own and that did not answer: the run went on through
// the platform the user had asked for, and the failed attempt is no concern of theirs.
bool fromTheForcedAttempt(const HeldNote& note) {
    return note.category == "qt.qpa.xcb" || note.text.contains(QLatin1String("\"xcb\""));
}

}  // namespace

const char* NoDisplayMessage() {
    return "Horaweld needs a graphical display (an X server or a Wayland session) and found none; "
           "`make run` starts a virtual one.";
}

const char* PlatformNote(const QString& platformName, bool overridesUser) {
    if (overridesUser && platformName == QLatin1String("xcb")) {
        return "Horaweld runs through the X server (XWayland) although QT_QPA_PLATFORM asks for Wayland: on Wayland "
               "it could not place its window or keep it on top, and it would wake many times a second instead of "
               "once or twice; `-platform wayland` runs it on Wayland all the same.";
    }
    if (platformName.startsWith(QLatin1String("wayland"))) {
        return "On Wayland Horaweld can neither learn nor choose where its window is: placing it and staying on top "
               "need an X server (XWayland); the stored place is kept as it was.";
    }
    return nullptr;
}

void WatchDisplayConnection() {
    if (!g_heldNotes) g_heldNotes = new QVector<HeldNote>;
    g_previousHandler = qInstallMessageHandler(watchConnection);
}

void DisplayConnected() {
    qInstallMessageHandler(g_previousHandler);
    const QString platformName = QGuiApplication::platformName();
    if (g_heldNotes) {
        const QVector<HeldNote> notes = *g_heldNotes;
        delete g_heldNotes;
        g_heldNotes = nullptr;
        const bool xFailed = g_forcedX && platformName != QLatin1String("xcb");
        for (const HeldNote& note : notes) {
            if (xFailed && fromTheForcedAttempt(note)) continue;
            const QMessageLogContext context(nullptr, 0, nullptr, note.category.constData());
            qt_message_output(note.type, context, note.text);
        }
    }
    if (const char* note = PlatformNote(platformName, g_overridesUser)) {
        std::fputs(note, stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
}

}  // namespace platform
