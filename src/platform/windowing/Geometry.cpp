/*
 * Reads the screens and the style from Qt anew on each call and keeps nothing between calls.
 * Without a primary screen the sizes are 0 and the work area query returns false, leaving its
 * argument as it was.
 */
#include "platform/windowing/Geometry.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

#include "platform/widgets/Twips.h"
#include "platform/windowing/WindowSystem.h"

namespace platform {

namespace {

// QRect::right() is left + width - 1, so the exclusive edges are built from the sizes: a screen at
// 1920 that is 1280 wide ends at 3200, not 3199.
RECT toRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The window system's word where it has one, else Qt's.
RECT workArea(const QScreen& screen) {
    RECT area{};
    return QueryScreenWorkArea(screen, area) ? area : toRect(screen.availableGeometry());
}

}  // namespace

float ScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? PixelsToTwipsX(screen->geometry().width()) : 0.0F;
}

float ScreenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? PixelsToTwipsY(screen->geometry().height()) : 0.0F;
}

bool QueryWorkArea(RECT& area) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return false;
    area = workArea(*screen);
    return true;
}

bool QueryCaptionHeight(int32_t& height) {
    const QStyle* style = QApplication::style();
    if (!style) return false;
    height = style->pixelMetric(QStyle::PM_TitleBarHeight);
    return true;
}

std::vector<ScreenArea> QueryScreens() {
    std::vector<ScreenArea> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) areas.push_back({toRect(primary->geometry()), workArea(*primary), true});
    for (const QScreen* screen : QGuiApplication::screens()) {
        // The primary screen was put in before the loop, so it is passed over here and listed
        // once.
        if (screen == primary) continue;
        areas.push_back({toRect(screen->geometry()), workArea(*screen), false});
    }
    return areas;
}

}  // namespace platform
