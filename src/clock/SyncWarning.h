#pragma once
// When the computer's own clock cannot be trusted, the game clock built on it cannot either: the strip says so.
#include <QString>

#include "platform/system/ClockSource.h"

// The warning for a clock that no time server keeps in step or whose error may exceed a second; empty when the
// clock is in step or when the kernel could not be asked (unknown is no reason to warn).
QString syncWarningText(const platform::ClockSync& sync);
