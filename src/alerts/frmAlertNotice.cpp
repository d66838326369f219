#include "alerts/frmAlertNotice.h"

#include "common/modCommon.h"
#include "platform/WindowCalls.h"
#include "platform/WindowPlace.h"

namespace {

constexpr int32_t kMarginPixels = 16;
constexpr float kWidthTwips = 4800;

}  // namespace

frmAlertNotice::frmAlertNotice(const platform::Desktop& desktop)
    : lblSummary(this), lblBody(this), tmrClose(this, [this] { tmrClose_Timer(); }), m_desktop(desktop) {
    // No frame, not in the taskbar, above the other windows, and never given the keyboard: a player in the middle
    // of a fight keeps typing into the game.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setShowInTaskbar(false);
    setShowInPager(false);
    // It places itself inside the work area of the strip's monitor.
    setKeepOnWorkArea(false);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("frmAlertNotice"));
    setScreenReaderRole(platform::ScreenReaderRole::Notification);
    platform::SetFormColours(*this, COLOR_INFOBK, COLOR_WINDOWTEXT);
    lblSummary.Move(120, 90, kWidthTwips - 240, 270);
    lblSummary.setFontBold(true);
    lblSummary.onClick([this] { close(); });
    // Room for the body on two lines, should a large font need them.
    lblBody.Move(120, 420, kWidthTwips - 240, 480);
    setFixedSize(platform::TwipsToPixelsX(kWidthTwips), platform::TwipsToPixelsY(1020));
    tmrClose.setEnabled(false);
    tmrClose.setInterval(kNoticeShownMs);
}

void frmAlertNotice::ShowNotice(const QString& summary, const QString& body, const QRect& strip) {
    setCaption(summary);
    lblSummary.setCaption(summary);
    lblBody.setCaption(body);
    move(NoticePlace(m_desktop.Screens(), strip, size()));
    tmrClose.setEnabled(false);
    tmrClose.setEnabled(true);
    if (!isVisible()) {
        show();
        platform::SetWindowPos(*this, platform::InsertAfter::HWND_TOPMOST);
    }
    // New texts in a notice that is showing: a screen reader hears the new title.
}

void frmAlertNotice::tmrClose_Timer() { close(); }

void frmAlertNotice::Form_MouseUp(Qt::MouseButton) { close(); }

void frmAlertNotice::Form_QueryUnload() { tmrClose.setEnabled(false); }

QPoint NoticePlace(const std::vector<platform::ScreenArea>& screens, const QRect& strip, const QSize& size) {
    if (screens.empty()) return {0, 0};
    const QPoint centre = strip.center();
    const platform::ScreenArea* chosen = &screens.front();
    for (const platform::ScreenArea& area : screens) {
        const platform::RECT& r = area.screen;
        if (centre.x() >= r.left && centre.x() < r.right && centre.y() >= r.top && centre.y() < r.bottom) {
            chosen = &area;
            break;
        }
    }
    const platform::RECT& work = chosen->workArea;
    return {work.right - size.width() - kMarginPixels, work.bottom - size.height() - kMarginPixels};
}
