#pragma once
// What the program asks of the desktop's window system beyond what Qt offers: the window manager's layers, the
// events the server sends a window, the notification area. On X11 these go to the X server (src/platform/x11/), on
// Windows to Win32 and the desktop window manager (src/platform/win/); a build without either, or a run on another
// display platform, gets the plain answers of src/platform/fallback/: false, and Qt's own behaviour.
#include <QScreen>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/windowing/Rect.h"

namespace platform {

// Asks the window manager to put a shown window into or out of the "above" layer. The window stays as it is: no
// new native window, no move and no blink. False where nothing was asked (not on X11).
bool SetAboveState(QWidget& window, bool above);

// Whether the window is in the "above" layer now: on X11 its _NET_WM_STATE holds the above state, on Windows it is
// in the topmost band, elsewhere it has Qt's stay-on-top flag. False for a window without a native window yet.
bool InAboveState(const QWidget& window);

// Stops the X server from telling a shown window of changes to its own properties. A window with the time in its
// title changes two of them every second, and each change would come back as an event that wakes the program
// twice (the toolkit's reader thread, then the main thread). What the window gives up is what a shown window of
// fixed size no longer needs: the window manager's later notes on its state and frame. False where nothing was
// changed (not on X11, or not shown).
bool IgnorePropertyChanges(QWidget& window);

// How far the window manager's frame reaches out from a window's client area on each side, in pixels. Pixels here
// are Qt's device-independent ones, as everywhere in the program, whatever the X server counts in.
struct FrameExtents {
    int32_t left;
    int32_t right;
    int32_t top;
    int32_t bottom;
};

// The frame the window manager has given the window: what it reports on the window (_NET_FRAME_EXTENTS); all zero
// when no window manager runs. False when the window system cannot tell (not on X11, no native window yet, or not
// framed yet).
bool QueryFrameExtents(const QWidget& window, FrameExtents& extents);

// The outer rectangle of a shown window as the X server has it: the window manager's frame around the client
// area, wherever the window manager has put it (which after a move by the user need not be where the program last
// asked). Pixels, right and bottom exclusive. False where the server cannot tell (not on X11, not shown).
bool QueryFrameRect(const QWidget& window, RECT& frame);

// How far the frame that QueryFrameRect reports lies inside the frame Qt moves (its frameGeometry), on each side:
// Windows 10 and 11 draw the resize borders of a framed window invisibly, and Qt's frame includes them (negative
// where Qt's frame falls short of the one reported, as under Wine). Moving a window so that its reported frame
// lands at a point means moving Qt's frame to that point less these. All zero where the two are the same (X11, a
// window not shown).
FrameExtents HiddenBorders(const QWidget& window);

// The work area of one screen (the screen without the taskbar or panels, on whichever edge they stand) as the
// window system has it now, in pixels. False where the window system is not asked (not on Windows): Qt's available
// geometry of the screen is then the work area.
bool QueryScreenWorkArea(const QScreen& screen, RECT& area);

// Whether a mouse button is held down now. While a window manager moves a window the pointer is its own and the
// program gets no button events, so this asks the X server. False where it cannot tell.
bool PointerButtonHeld();

// Sends what the program has queued for the display server at once, rather than with the next repaint.
void FlushWindowSystem();

// Asks for a shown window to be brought out of its minimised state and given the focus (a second start of the
// program asks it): on X11 Qt's own activation (_NET_ACTIVE_WINDOW, which window managers also take as the end of
// a minimised state); on Windows a minimised window is restored and brought to the foreground. The window manager
// may still refuse the focus; false where the window system could not be asked.
bool RequestActivation(QWidget& window);

// Window-manager states that Qt has no flag for: out of the taskbar, out of the pager. Written onto a window not
// yet mapped, asked of the window manager for a mapped one. False where nothing was asked (not on X11).
bool SetSkipStates(QWidget& window, bool skipTaskbar, bool skipPager);

// Names owner as the window's owner to the window manager (WM_TRANSIENT_FOR): an owned window stays above its
// owner and goes with it. Qt names an owner only for dialogs and tool windows. False where nothing was set.
bool SetOwnerWindow(QWidget& window, const QWidget& owner);

// The screen rectangle of the notification area (system tray) in pixels. False when the desktop has none: no tray
// holds the system-tray selection of the screen, or the display is not an X11 one.
bool FindNotificationArea(RECT& area);

// Lets the mouse through the window manager's frame around a window as well (every window between it and the root:
// a frame covers the window, and a click that passes the window would land on it), or lets the frame take it
// again. For a window that lets the mouse through itself (WindowCalls.h: SetTransparentForInput); a frame made
// later (the window shown again) is given it once mapped (WindowKeeper). False where nothing was changed (not on
// X11, or no frame).
bool SetFrameTransparentForInput(QWidget& window, bool transparent);

// Whether a window's opacity shows on the screen now: on X11 while a compositing manager runs (a client owns the
// _NET_WM_CM_Sn selection of the screen); on Windows always, the desktop window manager composing every window;
// elsewhere never. Without a compositor an X server draws every window opaque, whatever its opacity property
// says, and a compositor that starts later reads the property then. Asks the X server each time.
bool WindowOpacityShows();

// What the window system says of a shown window's sight beyond Qt's exposed state: covered wholly by other
// windows, minimised by a window manager that keeps minimised windows mapped, or on a workspace other than the one
// shown. The watch runs as long as the object lives.
class Concealment {
  public:
    virtual ~Concealment() = default;
};

// Calls report(true) when the window becomes concealed in one of these ways (at once when it already is) and
// report(false) when it no longer is, each time from the event that tells of it: a window coming into sight hears of it before the server asks it
// to draw what has come to light. Null where the window system tells nothing of this (not X11, or the window has
// no native window yet): Qt's exposed state is then all there is to go by.
std::unique_ptr<Concealment> WatchConcealment(QWidget& window, std::function<void(bool concealed)> report);

}  // namespace platform
