/*
 * Converts between twips and pixels by a factor worked out afresh from the primary screen on each
 * call, so results follow a change of its dpi; only the nominal conversion ignores the screen.
 */
#include "platform/widgets/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/system/Rounding.h"

namespace platform {

namespace {

constexpr float kTwipsPerInch = 1440.0F;
constexpr float kDefaultDpi = 96.0F;

// A dpi of zero or less counts as 96, which keeps the factor finite and positive for the divisions
// below: 1440 / 144 gives 10.
float twipsPerPixel(qreal dpi) { return kTwipsPerInch / static_cast<float>(dpi > 0 ? dpi : kDefaultDpi); }

}  // namespace

float TwipsPerPixelX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return twipsPerPixel(screen ? screen->logicalDotsPerInchX() : kDefaultDpi);
}

float TwipsPerPixelY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return twipsPerPixel(screen ? screen->logicalDotsPerInchY() : kDefaultDpi);
}

// Rounding loses the remainder: at 15 twips per pixel, 100 twips become 7 pixels, and those go
// back as 105.
int32_t TwipsToPixelsX(float twips) { return toInteger<int32_t>(static_cast<double>(twips / TwipsPerPixelX())); }
int32_t TwipsToPixelsY(float twips) { return toInteger<int32_t>(static_cast<double>(twips / TwipsPerPixelY())); }
float PixelsToTwipsX(int32_t pixels) { return static_cast<float>(pixels) * TwipsPerPixelX(); }
float PixelsToTwipsY(int32_t pixels) { return static_cast<float>(pixels) * TwipsPerPixelY(); }

float TwipsToPixelsUnroundedX(float twips) { return twips / TwipsPerPixelX(); }
float TwipsToPixelsUnroundedY(float twips) { return twips / TwipsPerPixelY(); }

// On a 144-dpi screen 150 twips are still 10 pixels here, against 15 from TwipsToPixelsX.
int32_t TwipsToNominalPixels(float twips) {
    return toInteger<int32_t>(static_cast<double>(twips / kNominalTwipsPerPixel));
}

}  // namespace platform
