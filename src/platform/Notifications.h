#pragma once
// The desktop's notification service: org.freedesktop.Notifications on the session bus. Of its capabilities the
// program relies on "body" (the notice's second line carries the times) and uses "sound" when the user lets a
// notice play one; it asks for them with GetCapabilities before the first notice and again after any failure.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

struct NotificationRequest {
    QString summary;
    QString body;
    bool sound = false;
    uint32_t replaces = 0;  // the server's id of a notice this one takes the place of; 0 for a new one
};

// What became of a notice: the server's id for it, or why no server took it.
struct NotificationResult {
    std::optional<uint32_t> id;
    QString error;
};

class NotificationServer {
  public:
    virtual ~NotificationServer() = default;
    // Hands a notice to the server. done runs later on the message loop while context lives, once.
    virtual void Notify(const NotificationRequest& request, QObject* context,
                        std::function<void(const NotificationResult&)> done) = 0;
    // Takes a notice off the screen.
    virtual void Close(uint32_t id) = 0;
};

// The server on the session bus. Calls are asynchronous; one that has no answer within two seconds counts as
// failed, so a hanging server holds a notice back no longer than that.
class DesktopNotifications final : public NotificationServer {
  public:
    DesktopNotifications();
    void Notify(const NotificationRequest& request, QObject* context,
                std::function<void(const NotificationResult&)> done) override;
    void Close(uint32_t id) override;

  private:
    void send(const NotificationRequest& request, QObject* context,
              const std::function<void(const NotificationResult&)>& done);

    std::optional<QStringList> m_capabilities;
};

}  // namespace platform
