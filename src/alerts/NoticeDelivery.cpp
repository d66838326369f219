#include "alerts/NoticeDelivery.h"

#include <cstdio>

namespace alerts {

namespace {

// The key of the test notice, which names no opening.
constexpr int64_t kTestKey = -2;

PresentedNotice presented(const Notice& notice, bool sound, bool test) {
    return {test ? kTestKey : notice.opening.gate, test, notice.opening.opens, notice.summary, notice.body, sound};
}

}  // namespace

NoticeDelivery::NoticeDelivery(const QWidget& strip, const platform::Desktop& desktop) : m_popup(strip, desktop) {}

void NoticeDelivery::deliver(const Notice& notice, bool sound) { present(presented(notice, sound, false)); }

void NoticeDelivery::deliverTest(const Notice& notice, bool sound) { present(presented(notice, sound, true)); }

void NoticeDelivery::present(const PresentedNotice& notice) {
    m_desktop.present(
        notice, [this, notice](PresentOutcome outcome, const QString& why) { return answered(notice, outcome, why); });
}

bool NoticeDelivery::answered(const PresentedNotice& notice, PresentOutcome outcome, const QString& why) {
    if (outcome == PresentOutcome::Failed) {
        if (!m_serviceFailed) {
            m_serviceFailed = true;
            std::fprintf(stderr,
                         "horaweld: no desktop notification service took the notice (%s); it shows in "
                         "a window of the program's own\n",
                         qPrintable(why));
        }
        // Never both: the service's first notice of this opening leaves with it.
        m_desktop.withdraw(notice.key);
        m_popup.present(notice, {});
        return false;
    }
    m_serviceFailed = false;
    if (outcome == PresentOutcome::Overtaken) return false;
    if (outcome == PresentOutcome::Late && !m_popup.shows(notice.key)) return false;
    // The service shows this opening now: the program's own notice of it goes. A late notice stays where the
    // desktop keeps its notices.
    m_popup.withdraw(notice.key);
    return true;
}

}  // namespace alerts
