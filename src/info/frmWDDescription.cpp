#include "info/frmWDDescription.h"

#include "common/Numeric.h"
#include "common/modCommon.h"
#include "common/modCommonScreen.h"
#include "info/InfoTexts.h"
#include "platform/widgets/Colours.h"
#include "platform/windowing/Screen.h"
#include "platform/windowing/WindowCalls.h"

namespace {

constexpr int32_t kMsPerSecond = 1000;
constexpr int64_t kVisibleMs = 5000;
constexpr int64_t kFadeStartMs = 4000;
constexpr int32_t kFadeStepMs = 10;
// The passes compare single-precision seconds, as the fade's percentages are taken from them.
constexpr float kVisibleSeconds = static_cast<float>(kVisibleMs) / static_cast<float>(kMsPerSecond);
constexpr float kFadeStartSeconds = static_cast<float>(kFadeStartMs) / static_cast<float>(kMsPerSecond);

}  // namespace

frmWDDescription::frmWDDescription(QWidget* owner, const platform::ClockSource& clock,
                                   const platform::MonotonicClock& elapsed)
    : lblWeekDay(this),
      lblEffect(this),
      tmrOnceTimer(this, [this] { tmrOnceTimer_Timer(); }),
      tmrFadeTimer(this, [this] { tmrFadeTimer_Timer(); }),
      m_clock(clock),
      m_elapsed(elapsed) {
    // No border, no caption, not in the taskbar.
    setParent(owner, Qt::Tool | Qt::FramelessWindowHint);
    setShowInTaskbar(false);
    setShowInPager(false);
    setObjectName(QStringLiteral("frmWDDescription"));
    // It comes up unasked and is gone in five seconds: screen readers read it out as it appears.
    setScreenReaderRole(platform::ScreenReaderRole::Notification);
    lblWeekDay.Move(60, 60, 4575, 375);
    lblWeekDay.setCentred(true);
    lblWeekDay.setTransparent(true);
    lblEffect.Move(60, 540, 4575, 915);
    // One effect per line: the block widens to its longest line rather than wrapping it.
    lblEffect.setWordWrap(false);
    setFixedSize(platform::TwipsToPixelsX(4680), platform::TwipsToPixelsY(1635));
    tmrOnceTimer.setEnabled(false);
}

void frmWDDescription::Form_Load() {
    setCaption(QStringLiteral("曜日効果"));
    platform::SetFormColours(*this, COLOR_INFOBK, COLOR_WINDOWTEXT);
    lblWeekDay.setCaption(GetWeekdayName(m_clock));
    lblEffect.setCaption(weekdayEffectText(GetWeekdayName(m_clock)));
    lblEffect.setAutoSize(true);

    // The window has no caption bar; its height still counts one, as room below the effects.
    const float popupHeight = platform::PixelsToTwipsY(GetCaptionHeight()) + lblWeekDay.Height() + lblEffect.Height();
    setFixedSize(width(), platform::TwipsToPixelsY(popupHeight));

    lblWeekDay.setFontName(QStringLiteral("Script"));
    lblWeekDay.setFontSize(24);
    lblWeekDay.setFontBold(true);

    move((platform::TwipsToPixelsX(platform::ScreenWidth()) - width()) / 2,
         (platform::TwipsToPixelsY(platform::ScreenHeight()) - height()) / 2);

    tmrOnceTimer.setInterval(100);
    tmrOnceTimer.setEnabled(true);
}

void frmWDDescription::tmrOnceTimer_Timer() {
    tmrOnceTimer.setEnabled(false);
    if (m_closed) return;
    m_start = m_elapsed.milliseconds();
    // The first four seconds show the popup as it is: no pass until the fade.
    tmrFadeTimer.start(static_cast<int32_t>(kFadeStartMs));
}

void frmWDDescription::tmrFadeTimer_Timer() {
    if (m_closed) return;
    const int64_t elapsedMs = m_elapsed.milliseconds() - m_start;
    const float elapsed = static_cast<float>(elapsedMs) / static_cast<float>(kMsPerSecond);
    if (elapsed > kVisibleSeconds) {
        close();
        return;
    }
    if (elapsed > kFadeStartSeconds) {
        // The milliseconds into the last second, as a percentage of it, are how far the popup has faded.
        const int32_t ms =
            toInteger<int32_t>(static_cast<double>(elapsed * static_cast<float>(kMsPerSecond))) % kMsPerSecond;
        if (ms > 0) SetWindowAlpha(*this, toInteger<int16_t>(static_cast<double>(ms) * 100.0 / kMsPerSecond));
    }
    // Until the fade starts (a timer may come early) wait for it; in the fade, one pass per hundredth, and one
    // just after the five seconds.
    int64_t next = elapsedMs < kFadeStartMs ? kFadeStartMs - elapsedMs + 1 : kFadeStepMs;
    if (elapsedMs + next > kVisibleMs) next = kVisibleMs - elapsedMs + 1;
    tmrFadeTimer.start(static_cast<int32_t>(next));
}

void frmWDDescription::SetWindowAlpha(QWidget& window, int16_t percentage) {
    const int32_t style = platform::GetWindowLongA(window, platform::GWL_EXSTYLE);
    platform::SetWindowLongA(window, platform::GWL_EXSTYLE, style | platform::WS_EX_LAYERED);
    const auto product = static_cast<int16_t>((100 - percentage) * 255);
    const auto alpha = toInteger<uint8_t>(static_cast<double>(product) / 100.0);
    platform::SetLayeredWindowAttributes(window, 0, alpha, platform::LWA_ALPHA);
}

void frmWDDescription::Form_QueryUnload() {
    // A popup closed from outside (the program's exit) ends its passes here; none touches it afterwards.
    m_closed = true;
    tmrOnceTimer.setEnabled(false);
    tmrFadeTimer.stop();
}
