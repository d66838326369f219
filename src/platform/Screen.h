#pragma once
// Screen facts in the units the windows use: twips (1440 per inch) and pixels.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

namespace platform {

class VisibilityWatch;

struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// Twips per device-independent pixel, horizontally and vertically (15 at 96 dpi).
float TwipsPerPixelX();
float TwipsPerPixelY();

// The primary screen's width and height in twips.
float ScreenWidth();
float ScreenHeight();

// The desktop work area (the screen without panels) in pixels; false when no screen can be read.
bool QueryWorkArea(RECT& area);

// The height of a window caption in pixels; false when it cannot be read.
bool QueryCaptionHeight(int32_t& height);

// One screen of the desktop in pixels: its whole area and its work area.
struct ScreenArea {
    RECT screen;
    RECT workArea;
    bool primary;
};

// What the windows ask of the desktop. The system desktop answers from the screens the application sees;
// tests put in one with screens of their own or with queries that fail.
class Desktop {
  public:
    virtual ~Desktop() = default;
    virtual bool QueryWorkArea(RECT& area) const;
    virtual bool QueryCaptionHeight(int32_t& height) const;
    // Every screen, the primary one first; empty when there is none.
    virtual std::vector<ScreenArea> Screens() const;
    virtual void ShowCriticalMessage(const QString& text) const;
    // A watch on whether the window can be seen (platform/Visibility.h), for the window's class to hold.
    virtual std::unique_ptr<VisibilityWatch> WatchVisibility(QWidget& window) const;
};

const Desktop& SystemDesktop();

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
