#pragma once
// The weekday-effect popup: today's game weekday in large letters and its bonuses, on top of every window for
// five seconds, fading out over the last of them.
#include <cstdint>

#include "platform/system/ClockSource.h"
#include "platform/widgets/Controls.h"
#include "platform/windowing/Form.h"
#include "platform/widgets/FormControls.h"
#include "platform/system/Timing.h"

class frmWDDescription : public platform::Form {
  public:
    // owner is the main window, or none; clock gives the weekday, elapsed measures the five seconds.
    frmWDDescription(QWidget* owner, const platform::ClockSource& clock, const platform::MonotonicClock& elapsed);

    void Form_Load();
    // Fires once, 100 ms after the load: the five seconds start.
    void tmrOnceTimer_Timer();
    // A pass of the display: nothing until the fifth second, then a fade step every hundredth of a second, and
    // the unload once five seconds are over.
    void tmrFadeTimer_Timer();

    platform::Label lblWeekDay;
    platform::TextBlock lblEffect;
    platform::Timer tmrOnceTimer;
    platform::PreciseTimer tmrFadeTimer;

  protected:
    void Form_QueryUnload() override;

  private:
    void SetWindowAlpha(QWidget& window, int16_t percentage);

    const platform::ClockSource& m_clock;
    const platform::MonotonicClock& m_elapsed;
    int64_t m_start = 0;
    bool m_closed = false;
};
