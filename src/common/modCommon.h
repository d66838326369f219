#pragma once
// Procedures shared by the windows: the program folder, the game weekday name and the colour texts.
#include <QString>
#include <cstdint>

#include "common/SettingsAccess.h"
#include "platform/system/ClockSource.h"
#include "platform/widgets/SystemColours.h"

// The folder that holds the program, with a trailing separator.
QString GetAppPath();

// The game weekday name of a real weekday (Sunday = 1 .. Saturday = 7); empty for any other number.
QString GetWeekdayName(int16_t dayOfWeek);

// The game weekday name of the present local date.
QString GetWeekdayName(const platform::ClockSource& clock);

// Colour values: red + 256 * green + 65536 * blue, or, with the high bit set, a reference to a system colour.
using platform::COLOR_INFOBK;
using platform::COLOR_WINDOW;
using platform::COLOR_WINDOWTEXT;

// value in upper-case hexadecimal (negative values as 32-bit two's complement), cut or zero-filled to digits.
QString ToHexDigits(int32_t value, int16_t digits);

// RRGGBB text to a colour value; short texts are zero-filled on the left, long ones keep their last six.
int32_t HexToColor(const QString& text);

// A colour value to RRGGBB text.
QString ColorToHex(int32_t colour);

// The value labels' colours from the settings in folder: the stored choice, else the system colour.
int32_t GetBackColor(const QString& folder);
int32_t GetForeColor(const QString& folder);
// Stores a colour as the value labels' choice; false when the settings file refused it.
bool SetBackColor(const QString& folder, int32_t colour);
bool SetForeColor(const QString& folder, int32_t colour);
