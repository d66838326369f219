#include "platform/Screen.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>

#include "common/Numeric.h"
#include "platform/AppInfo.h"

namespace platform {

namespace {

constexpr float kTwipsPerInch = 1440.0F;
constexpr float kDefaultDpi = 96.0F;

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
    const QRect available = screen->availableGeometry();
    area = {available.left(), available.top(), available.left() + available.width(),
            available.top() + available.height()};
    return true;
}

bool QueryCaptionHeight(int32_t& height) {
    const QStyle* style = QApplication::style();
    if (!style) return false;
    height = style->pixelMetric(QStyle::PM_TitleBarHeight);
    return true;
}

void ShowCriticalMessage(const QString& text) { QMessageBox::critical(nullptr, AppTitle(), text); }

int32_t TwipsToPixelsX(float twips) { return toInteger<int32_t>(static_cast<double>(twips / TwipsPerPixelX())); }
int32_t TwipsToPixelsY(float twips) { return toInteger<int32_t>(static_cast<double>(twips / TwipsPerPixelY())); }
float PixelsToTwipsX(int32_t pixels) { return static_cast<float>(pixels) * TwipsPerPixelX(); }
float PixelsToTwipsY(int32_t pixels) { return static_cast<float>(pixels) * TwipsPerPixelY(); }

}  // namespace platform
