/*
 * Puts a new offset in memory first, so the store function and adjusted() listeners already read
 * it.
 */
#include "clock/RunningClock.h"

#include <utility>

RunningClock::RunningClock(std::function<bool(float)> store) : m_store(std::move(store)) {}

bool RunningClock::setAdjust(float adjust) {
    m_adjust = adjust;
    // Without a store function the offset counts as refused.
    const bool stored = m_store ? m_store(adjust) : false;
    emit adjusted();
    return stored;
}
