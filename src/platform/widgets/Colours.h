#pragma once
// Colour values on screen: the palette colour each stands for, and a window painted in two of them.
#include <QColor>
#include <QWidget>
#include <cstdint>

#include "platform/widgets/SystemColours.h"

namespace platform {

// The palette colour a colour value stands for.
QColor ResolveColour(int32_t colour);

// A window's own background and text colour, as colour values.
void SetFormColours(QWidget& window, int32_t backColour, int32_t foreColour);

}  // namespace platform
