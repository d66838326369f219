#pragma once
// Placing top-level windows in screen pixels: moving into the always-on-top layer at a place, and whether a place
// can be seen on any screen.
#include <QWidget>
#include <cstdint>

#include "platform/Form.h"
#include "platform/Screen.h"

namespace platform {

// Puts the window into or out of the always-on-top layer and moves its outer frame to x, y (pixels), keeping its
// size.
bool SetWindowPos(QWidget& window, InsertAfter where, int32_t x, int32_t y);

// Whether any part of the rectangle (pixels, right and bottom exclusive) lies on one of the screens.
bool OnSomeScreen(const RECT& rect);

}  // namespace platform
