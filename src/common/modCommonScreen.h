#pragma once
// The shared procedures that ask the screen: the desktop work area and the caption height, in pixels.
// A failed query shows the program's one unprompted message and gives zeros.
#include <cstdint>

#include "platform/Screen.h"

platform::RECT GetWorkArea();
int32_t GetCaptionHeight();
