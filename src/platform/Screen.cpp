/*
 * Answers questions about the primary screen through Qt and converts between pixels and twips.
 * Both conversion directions go through the twips-per-pixel factor of their axis, which is read
 * from the primary screen on each call, so a change of dpi takes effect at once. Without a primary
 * screen the factor falls back to that of 96 dpi, the sizes are 0 and the work-area query returns
 * false. Desktop's methods forward to the free functions, except Screens, which builds its list
 * here.
 */
#include "platform/Screen.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

#include "platform/Dialogs.h"
#include "platform/Rounding.h"
#include "platform/Visibility.h"

namespace platform {

namespace {

constexpr float kTwipsPerInch = 1440.0F;
constexpr float kDefaultDpi = 96.0F;

// 1440 / 96 gives 15. A dpi of zero or less counts as 96, so the division never meets a zero.
float twipsPerPixel(qreal dpi) { return kTwipsPerInch / static_cast<float>(dpi > 0 ? dpi : kDefaultDpi); }

// QRect::right() is left + width - 1, so the exclusive edges are computed from the size: left 0
// and width 1920 give right 1920.
RECT toRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

float TwipsPerPixelX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return twipsPerPixel(screen ? screen->logicalDotsPerInchX() : kDefaultDpi);
}

float TwipsPerPixelY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return twipsPerPixel(screen ? screen->logicalDotsPerInchY() : kDefaultDpi);
}

float ScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? PixelsToTwipsX(screen->geometry().width()) : 0.0F;
}

float ScreenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? PixelsToTwipsY(screen->geometry().height()) : 0.0F;
}

// On false, area keeps what the caller put in it.
bool QueryWorkArea(RECT& area) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return false;
    area = toRect(screen->availableGeometry());
    return true;
}

bool QueryCaptionHeight(int32_t& height) {
    const QStyle* style = QApplication::style();
    if (!style) return false;
    height = style->pixelMetric(QStyle::PM_TitleBarHeight);
    return true;
}

// The platform:: qualifier picks the free function; without it the method would call itself
// without end.
bool Desktop::QueryWorkArea(RECT& area) const { return platform::QueryWorkArea(area); }
bool Desktop::QueryCaptionHeight(int32_t& height) const { return platform::QueryCaptionHeight(height); }
void Desktop::ShowCriticalMessage(const QString& text) const { platform::ShowCriticalMessage(text); }
std::unique_ptr<VisibilityWatch> Desktop::WatchVisibility(QWidget& window) const {
    return platform::WatchVisibility(window);
}

std::vector<ScreenArea> Desktop::Screens() const {
    std::vector<ScreenArea> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) areas.push_back({toRect(primary->geometry()), toRect(primary->availableGeometry()), true});
    for (const QScreen* screen : QGuiApplication::screens()) {
        // The primary screen already stands first and must not be listed twice.
        if (screen == primary) continue;
        areas.push_back({toRect(screen->geometry()), toRect(screen->availableGeometry()), false});
    }
    return areas;
}

const Desktop& SystemDesktop() {
    // Made at the first call and kept until the program exits, so callers may hold the reference.
    static const Desktop desktop;
    return desktop;
}

// At 15 twips per pixel, 100 twips are 6.67 pixels and become 7.
int32_t TwipsToPixelsX(float twips) { return toInteger<int32_t>(static_cast<double>(twips / TwipsPerPixelX())); }
int32_t TwipsToPixelsY(float twips) { return toInteger<int32_t>(static_cast<double>(twips / TwipsPerPixelY())); }
float PixelsToTwipsX(int32_t pixels) { return static_cast<float>(pixels) * TwipsPerPixelX(); }
float PixelsToTwipsY(int32_t pixels) { return static_cast<float>(pixels) * TwipsPerPixelY(); }

float TwipsToPixelsUnroundedX(float twips) { return twips / TwipsPerPixelX(); }
float TwipsToPixelsUnroundedY(float twips) { return twips / TwipsPerPixelY(); }

int32_t TwipsToNominalPixels(float twips) {
    return toInteger<int32_t>(static_cast<double>(twips / kNominalTwipsPerPixel));
}

}  // namespace platform
