#pragma once
// Window calls beyond placement: the extended style with its layered (translucent) flag, a layered window's
// opacity, a window that lets the mouse through, and showing a window modally.
#include <QWidget>
#include <cstdint>

namespace platform {

constexpr int32_t GWL_EXSTYLE = -20;
constexpr int32_t WS_EX_LAYERED = 0x00080000;
constexpr uint32_t LWA_ALPHA = 0x2;

// The window's extended style; only WS_EX_LAYERED has an effect here.
int32_t GetWindowLongA(const QWidget& window, int32_t index);
int32_t SetWindowLongA(QWidget& window, int32_t index, int32_t value);

// The opacity of a layered window, 0 (invisible) to 255 (opaque); false for a window that is not layered.
bool SetLayeredWindowAttributes(QWidget& window, uint32_t colorKey, uint8_t alpha, uint32_t flags);

// Lets every mouse event through the window to whatever lies below it (on X11 an empty input shape, on Windows a
// layered, transparent window), or takes them again. The window stays as it is: shown or hidden, in its place and
// its layer, the same native window; Qt's own setWindowFlags would hide it and map it anew. Its frame, title bar
// included, lets the mouse through too (on X11 the window manager's frame, WindowSystem.h).
void SetTransparentForInput(QWidget& window, bool transparent);

// Shows window modally to the whole program and returns when it has closed. The message loop keeps running, so
// the other windows' timers go on.
void ShowModal(QWidget& window);

}  // namespace platform
