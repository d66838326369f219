#pragma once
// Notices on the desktop's notification service. The service gives each notice an id; the presenter keeps the
// id of the last notice of each key, so that the next notice of the key takes its place on the screen. A service
// that has not answered within its time counts as failed (platform::kNoticeAnswerMs); should it take the notice
// later all the same, the answer hears Late (or Overtaken, when a newer notice of the key has gone out since) and
// the notice stays only if the answer lets it.
#include <QObject>
#include <cstdint>
#include <map>

#include "alerts/NoticePresenter.h"
#include "platform/desktop/Notifications.h"

namespace alerts {

class DesktopPresenter final : public NoticePresenter {
  public:
    DesktopPresenter() = default;
    // Another service, for tests; the desktop's until then.
    void setServer(platform::NotificationServer& server) { m_server = &server; }

    void present(const PresentedNotice& notice, Answer answer) override;
    void withdraw(int64_t key) override;
    bool shows(int64_t key) const override { return m_ids.contains(key); }

  private:
    void lateAnswer(const PresentedNotice& notice, uint64_t serial, uint32_t id, const Answer& answer);

    platform::DesktopNotifications m_desktopServer;
    platform::NotificationServer* m_server = &m_desktopServer;
    // The service's id of the last notice of each key.
    std::map<int64_t, uint32_t> m_ids;
    // The newest notice presented for each key, by its serial number, so a late answer to an older one is known.
    std::map<int64_t, uint64_t> m_latest;
    uint64_t m_serial = 0;
    // Lives while the answers may come; it goes first, so none reaches a presenter that has gone.
    QObject m_context;
};

}  // namespace alerts
