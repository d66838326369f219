#include "alerts/frmAlertNotice.h"

#include "common/modCommon.h"
#include "platform/windowing/WindowCalls.h"
#include "platform/windowing/WindowPlace.h"

namespace {

constexpr int32_t kMarginPixels = 16;
constexpr float kWidthTwips = 4800;
// Each notice takes a band of the window: its summary, and room for its body on two lines, should a large font
// need them.
constexpr float kTopTwips = 90;
constexpr float kBandTwips = 930;

}  // namespace

frmAlertNotice::frmAlertNotice(const platform::Desktop& desktop)
    : tmrClose(this, [this] { tmrClose_Timer(); }), m_desktop(desktop) {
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
    tmrClose.setEnabled(false);
    tmrClose.setInterval(kNoticeShownMs);
}

void frmAlertNotice::showNotices(const std::vector<NoticeText>& notices, const QRect& strip, bool fresh) {
    if (notices.empty()) {
        close();
        return;
    }
    while (lblSummary.size() < notices.size()) {
        const float top = kTopTwips + kBandTwips * static_cast<float>(lblSummary.size());
        auto summary = std::make_unique<platform::Label>(this);
        summary->Move(120, top, kWidthTwips - 240, 270);
        summary->setFontBold(true);
        summary->onClick([this] { close(); });
        auto body = std::make_unique<platform::TextBlock>(this);
        body->Move(120, top + 330, kWidthTwips - 240, 480);
        lblSummary.push_back(std::move(summary));
        lblBody.push_back(std::move(body));
    }
    for (size_t i = 0; i < lblSummary.size(); ++i) {
        const bool used = i < notices.size();
        lblSummary[i]->setCaption(used ? notices[i].summary : QString());
        lblBody[i]->setCaption(used ? notices[i].body : QString());
        lblSummary[i]->setVisible(used);
        lblBody[i]->setVisible(used);
    }
    setCaption(notices.front().summary);
    setFixedSize(platform::TwipsToPixelsX(kWidthTwips),
                 platform::TwipsToPixelsY(kTopTwips + kBandTwips * static_cast<float>(notices.size())));
    move(noticePlace(m_desktop.Screens(), strip, size()));
    if (fresh || !tmrClose.Enabled()) {
        tmrClose.setEnabled(false);
        tmrClose.setEnabled(true);
    }
    if (!isVisible()) {
        show();
        platform::SetWindowPos(*this, platform::InsertAfter::HWND_TOPMOST);
    }
    // New texts in a notice that is showing: a screen reader hears the new title.
}

void frmAlertNotice::tmrClose_Timer() { close(); }

void frmAlertNotice::Form_MouseUp(Qt::MouseButton) { close(); }

void frmAlertNotice::Form_QueryUnload() { tmrClose.setEnabled(false); }

QPoint noticePlace(const std::vector<platform::ScreenArea>& screens, const QRect& strip, const QSize& size) {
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
