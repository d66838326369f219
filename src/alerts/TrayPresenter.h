#pragma once
// Notices as the message of the program's icon in the notification area: a balloon, or on Windows 10 and 11 a
// toast, which Windows keeps in its notification list. Where the desktop has no notification area, or one that
// shows no messages, every notice fails, and the delivery shows it in the program's own window. The area shows
// one message at a time: a newer notice takes the place of the one before, whatever its key.
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "alerts/NoticePresenter.h"

class QSystemTrayIcon;

namespace alerts {

// Where the presenter's messages go.
class NoticeArea {
  public:
    virtual ~NoticeArea() = default;
    // Whether messages can be shown now (a notification area is there and shows them); empty when they can, else
    // why not.
    virtual QString unavailable() const = 0;
    virtual void show(const QString& summary, const QString& body) = 0;
    // Takes the message off the screen.
    virtual void clear() = 0;
};

// The desktop's notification area, through an icon of the program's own that shows from the first notice on.
class SystemNoticeArea final : public NoticeArea {
  public:
    SystemNoticeArea();
    ~SystemNoticeArea() override;
    QString unavailable() const override;
    void show(const QString& summary, const QString& body) override;
    void clear() override;

  private:
    std::unique_ptr<QSystemTrayIcon> m_icon;  // made at the first notice
};

class TrayPresenter final : public NoticePresenter {
  public:
    TrayPresenter() = default;
    // Another area, for tests; the desktop's until then.
    void setArea(NoticeArea& area) { m_area = &area; }

    void present(const PresentedNotice& notice, Answer answer) override;
    void withdraw(int64_t key) override;
    bool shows(int64_t key) const override { return m_shown == key; }

  private:
    SystemNoticeArea m_systemArea;
    NoticeArea* m_area = &m_systemArea;
    // The key of the message on the screen; none once it was taken off.
    std::optional<int64_t> m_shown;
};

}  // namespace alerts
