#pragma once
// The animated rectangle of opening and closing windows, in pixels.
#include <QWidget>
#include <cstdint>

#include "platform/windowing/Geometry.h"

namespace platform {

constexpr int32_t IDANI_CAPTION = 3;

// Draws a short outline animation from one screen rectangle to another, on a top layer of its own, and returns
// at once; the outline removes itself. Where the desktop cannot show such an outline (no real screen) nothing is
// drawn and the result is false.
bool DrawAnimatedRects(QWidget& window, int32_t idAni, const RECT& from, const RECT& to);

}  // namespace platform
