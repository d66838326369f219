#pragma once
// Placing top-level windows in screen pixels: their layer (always on top or not), their outer rectangle, a move
// into a layer at a place, and whether a place can be seen on any screen.
#include <QWidget>
#include <cstdint>

#include "platform/windowing/Geometry.h"

namespace platform {

enum class InsertAfter { HWND_TOPMOST, HWND_NOTOPMOST };

// Puts a window into or out of the always-on-top layer without moving or resizing it.
bool SetWindowPos(QWidget& window, InsertAfter where);

// Puts the window into or out of the always-on-top layer and moves its outer frame to x, y (pixels), keeping its
// size.
bool SetWindowPos(QWidget& window, InsertAfter where, int32_t x, int32_t y);

// The window's outer rectangle on the screen (right and bottom exclusive): for a shown window the frame the X
// server reports; otherwise Qt's geometry with the frame the window manager gave it last, or with a caption's
// height on top when none is known.
RECT GetWindowRect(const QWidget& window);

// Whether the program can learn where its windows are. Not on Wayland: there the compositor alone knows, and the
// toolkit reports every shown window at (0, 0).
bool WindowPlaceKnown();

// Whether any part of the rectangle (pixels, right and bottom exclusive) lies on one of the screens.
bool OnSomeScreen(const RECT& rect);

}  // namespace platform
