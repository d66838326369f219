#pragma once
// Twips (1440 per inch), the unit in which the controls and windows are placed and the settings file stores
// places, and the device-independent pixels of the screen.
#include <cstdint>

namespace platform {

// Twips per device-independent pixel, horizontally and vertically (15 at 96 dpi).
float TwipsPerPixelX();
float TwipsPerPixelY();

// Twips to whole pixels (nearest, ties to even) and back.
int32_t TwipsToPixelsX(float twips);
int32_t TwipsToPixelsY(float twips);
float PixelsToTwipsX(int32_t pixels);
float PixelsToTwipsY(int32_t pixels);

// Twips to pixels with the fraction kept, for a place the settings file stores as it was computed.
float TwipsToPixelsUnroundedX(float twips);
float TwipsToPixelsUnroundedY(float twips);

// The factor of a 96-dpi screen. The rectangle the job window's opening animation flies to keeps to it whatever
// the screen's own factor.
constexpr float kNominalTwipsPerPixel = 15.0F;

// Twips to whole pixels (nearest, ties to even) at the nominal factor, in either direction.
int32_t TwipsToNominalPixels(float twips);

}  // namespace platform
