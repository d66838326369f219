#pragma once
#include <QByteArray>
#include <QStringList>

namespace platform {

// The display platform to ask Qt for, from the session's environment.
struct PlatformChoice {
    // Put into QT_QPA_PLATFORM; empty when the choice is left as it is.
    QByteArray platform;
    // The user's QT_QPA_PLATFORM asked for Wayland and is overridden: the run says why.
    bool overridesUser = false;
};

// X first, wherever a Wayland session also offers an X server (XWayland, the usual case): on Wayland no program
// can learn or choose where its window is, nor keep it on top, and the clock restores, snaps and stores its place.
// Wayland stays the fallback, should the X server not answer. A QT_QPA_PLATFORM that asks for Wayland is overridden
// too, as it is usually set for every program of the session; a -platform option on the command line, a choice made
// for this program alone, is left to Qt, which lets it win over the environment. Any other QT_QPA_PLATFORM (an X11
// one, a headless one, a mistyped one) is the user's own business.
PlatformChoice ChoosePlatform(const QByteArray& qtPlatform, const QByteArray& waylandDisplay,
                              const QByteArray& sessionType, const QByteArray& x11Display, bool platformArgument);

// Settings for the display connection that must be made before the application object exists; arguments are
// the command line's, without the program's name.
void PrepareDisplay(const QStringList& arguments = {});

// From WatchDisplayConnection until DisplayConnected, the making of the application object: a display it cannot
// connect to (none named, or none answering) ends the program with one line on standard error, saying that it
// needs a graphical display, and status 1, where Qt would print its notes and abort. A platform plugin that does not
// exist (a mistyped -platform or QT_QPA_PLATFORM) has nothing to do with the display: Qt's own words on it, which
// list the plugins there are, are passed through, and the program ends with status 1 too. Qt's notes said
// meanwhile are held back, and let through once the connection is made.
void WatchDisplayConnection();
// Also says, once, what the platform the run ended on cannot do (see PlatformNote).
void DisplayConnected();

// The one line said when there is no display to connect to.
const char* NoDisplayMessage();

// The line said at start-up on a platform where the clock cannot place its window, or when it runs through X
// against a QT_QPA_PLATFORM that asked for Wayland; null when there is nothing to say.
const char* PlatformNote(const QString& platformName, bool overridesUser);

}  // namespace platform
