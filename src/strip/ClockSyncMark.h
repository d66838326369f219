#pragma once
// The warning beside the real date while the computer's clock is not kept in step with a time server: the kernel
// is asked once a real minute, and the warning's text stands in for the real date's own tooltip while it shows.
#include <QString>
#include <cstdint>

#include "platform/system/ClockSource.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/WarningMark.h"

class ClockSyncMark {
  public:
    ClockSyncMark(const platform::ClockSource& clock, platform::Label& realDate, platform::WarningMark& mark);

    // Whether the kernel has not been asked yet in the real minute of now.
    bool due(const platform::LocalDateTime& now) const;
    // Asks the kernel and shows or takes away the warning, with its tooltip. True when the warning appeared or
    // went, which changes the row.
    bool check(const platform::LocalDateTime& now);

  private:
    const platform::ClockSource& m_clock;
    platform::Label& m_realDate;
    platform::WarningMark& m_mark;
    // The real minute the kernel was last asked in, and the real date's own tooltip while the warning stands in
    // for it.
    int64_t m_checkedMinute = -1;
    QString m_realTip;
};
