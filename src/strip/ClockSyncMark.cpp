/*
 * Turns the clock's sync state into a warning, using the mark's own text as the record of what is
 * shown.
 */
#include "strip/ClockSyncMark.h"

#include "clock/SyncWarning.h"
#include "common/WindowText.h"

ClockSyncMark::ClockSyncMark(const platform::ClockSource& clock, platform::Label& realDate, platform::WarningMark& mark)
    : m_clock(clock), m_realDate(realDate), m_mark(mark) {}

bool ClockSyncMark::due(const platform::LocalDateTime& now) const { return secondKey(now) / 60 != m_checkedMinute; }

bool ClockSyncMark::check(const platform::LocalDateTime& now) {
    m_checkedMinute = secondKey(now) / 60;
    const QString warning = syncWarningText(m_clock.syncState());
    if (warning == m_mark.Text()) return false;
    const bool appears = m_mark.Text().isEmpty();
    const bool goes = warning.isEmpty();
    // Saved only when no warning was showing; on a change from one warning to another, the tooltip
    // is already a warning's text.
    if (appears) m_realTip = m_realDate.ToolTipText();
    m_realDate.setToolTipText(goes ? m_realTip : warning);
    m_mark.setText(warning);
    return appears || goes;
}
