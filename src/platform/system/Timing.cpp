/*
 * Ties a member QTimer to the handler with this as context, so destruction ends the connection.
 */
#include "platform/system/Timing.h"

namespace platform {

PreciseTimer::PreciseTimer(QObject* parent, std::function<void()> handler) : QObject(parent) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, std::move(handler));
}

}  // namespace platform
