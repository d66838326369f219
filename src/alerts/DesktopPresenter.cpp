/*
 * Sends notices to the notification service and reports each outcome through the caller's answer:
 * present numbers and sends the request, its callback keeps the id, lateAnswer settles a reply
 * that comes after the time ran out, and withdraw closes a notice by its kept id.
 */
#include "alerts/DesktopPresenter.h"

#include <utility>

namespace alerts {

void DesktopPresenter::present(const PresentedNotice& notice, Answer answer) {
    const uint64_t serial = ++m_serial;
    m_latest[notice.key] = serial;
    platform::NotificationRequest request;
    request.summary = notice.summary;
    request.body = notice.body;
    request.sound = notice.sound;
    const auto known = m_ids.find(notice.key);
    // A notice that stands alone neither replaces another nor has its id kept.
    request.replaces = notice.standsAlone || known == m_ids.end() ? 0 : known->second;
    const auto done = [this, notice, answer](const platform::NotificationResult& result) {
        // A failure leaves m_ids alone, so an earlier notice of the key can still be replaced or
        // withdrawn.
        if (!result.id) {
            answer(PresentOutcome::Failed, result.error);
            return;
        }
        if (!notice.standsAlone) m_ids[notice.key] = *result.id;
        answer(PresentOutcome::Shown, QString());
    };
    m_server->Notify(request, &m_context, done,
                     [this, notice, serial, answer](uint32_t id) { lateAnswer(notice, serial, id, answer); });
}

void DesktopPresenter::lateAnswer(const PresentedNotice& notice, uint64_t serial, uint32_t id, const Answer& answer) {
    const bool newest = m_latest[notice.key] == serial;
    // answer comes first in the condition so that the caller hears of an overtaken notice too.
    const bool stays = answer(newest ? PresentOutcome::Late : PresentOutcome::Overtaken, QString()) && newest;
    if (!stays) m_server->Close(id);
    // The id is kept all the same, so the key's next notice takes the place of this one on the screen.
    if (!notice.standsAlone && newest) m_ids[notice.key] = id;
}

void DesktopPresenter::withdraw(int64_t key) {
    const auto shown = m_ids.find(key);
    if (shown == m_ids.end()) return;
    m_server->Close(shown->second);
    m_ids.erase(shown);
}

}  // namespace alerts
