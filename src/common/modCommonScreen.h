#pragma once
// The shared procedures that ask the screen: the desktop work area and the caption height, in pixels.
// A failed query shows the program's one unprompted message and gives zeros.
#include <cstdint>

#include "platform/windowing/Screen.h"

platform::RECT GetWorkArea(const platform::Desktop& desktop = platform::SystemDesktop());
int32_t GetCaptionHeight(const platform::Desktop& desktop = platform::SystemDesktop());
