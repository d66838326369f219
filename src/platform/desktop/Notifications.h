#pragma once
// The desktop's notification service: org.freedesktop.Notifications on the session bus. Of its capabilities the
// program relies on "body" (the notice's second line carries the times) and uses "sound" when the user lets a
// notice play one; it asks each owner of the service for them once, before its first notice, and again only when
// the bus says that another program has taken the service. Where the server plays no sounds, a notice it has taken
// plays the sound theme's own through the desktop's event sounds instead.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/desktop/EventSound.h"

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
    // Hands a notice to the server. done runs later on the message loop while context lives, once. When done was
    // told there was no answer and the server takes the notice after all, late runs with its id.
    virtual void Notify(const NotificationRequest& request, QObject* context,
                        std::function<void(const NotificationResult&)> done, std::function<void(uint32_t)> late) = 0;
    // Takes a notice off the screen.
    virtual void Close(uint32_t id) = 0;
};

// How long a notice may wait for the server in all (the capabilities, if they must be asked, and the notice).
constexpr int32_t kNoticeAnswerMs = 2000;

// The server on the session bus. Calls are asynchronous; a notice the server has not taken within
// kNoticeAnswerMs counts as failed, so a hanging server holds a notice back no longer than that. The calls stay
// open for minutes after that, so that a late answer still brings the id of what the server shows.
class DesktopNotifications final : public NotificationServer {
  public:
    DesktopNotifications();
    // The server on another bus (tests run one of their own).
    explicit DesktopNotifications(const QDBusConnection& bus);
    ~DesktopNotifications() override;
    void Notify(const NotificationRequest& request, QObject* context,
                std::function<void(const NotificationResult&)> done, std::function<void(uint32_t)> late) override;
    void Close(uint32_t id) override;
    // Another player of the notices' sound, for tests; libcanberra's until then.
    void setSoundPlayer(EventSoundPlayer& player) { m_sound = &player; }

    struct Attempt;

  private:
    QDBusConnection bus();
    void askCapabilities();
    void send(const std::shared_ptr<Attempt>& attempt, const QStringList& capabilities);
    void ownerChanged(const QString& owner);

    // Made at the first notice, so a program that gives none never connects.
    std::optional<QDBusConnection> m_bus;
    // The receiver of the bus's answers and of its word that the service's owner changed; it goes first.
    std::unique_ptr<QObject> m_receiver;
    std::optional<QStringList> m_capabilities;
    QString m_capabilitiesOwner;  // the unique bus name of the program that told them
    std::optional<QString> m_owner;  // the service's owner as the bus last said, once it has said
    bool m_asking = false;
    uint64_t m_question = 0;  // counts the owners seen, so an answer knows whether its owner is still the one
    // Notices waiting for the capabilities.
    std::vector<std::shared_ptr<Attempt>> m_waiting;
    CanberraSound m_ownSound;
    EventSoundPlayer* m_sound = &m_ownSound;
};

}  // namespace platform
