#include "platform/desktop/Notifications.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <memory>
#include <utility>

#include "platform/system/AppInfo.h"
#include "platform/windowing/Form.h"

#ifndef HORAWELD_APP_ID
#error "HORAWELD_APP_ID names the desktop id (of the installed icon and launcher); the build defines it"
#endif

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr int kReplyTimeoutMs = 2000;
// The sound theme's event for a notice, whoever plays it.
const QString kNoticeSound = QStringLiteral("message-new-instant");

// The "image-data" hint: raw RGBA rows, so the server shows the program's own icon wherever it is installed.
struct ImageData {
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowStride = 0;
    bool hasAlpha = true;
    int32_t bitsPerSample = 8;
    int32_t channels = 4;
    QByteArray data;
};

}  // namespace

Q_DECLARE_METATYPE(ImageData)

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const ImageData& image) {
    argument.beginStructure();
    argument << image.width << image.height << image.rowStride << image.hasAlpha << image.bitsPerSample
             << image.channels << image.data;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ImageData& image) {
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha >> image.bitsPerSample >>
        image.channels >> image.data;
    argument.endStructure();
    return argument;
}

const ImageData& programImage() {
    static const ImageData image = [] {
        qDBusRegisterMetaType<ImageData>();
        const QImage icon = platform::ProgramIcon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_RGBA8888);
        ImageData data;
        data.width = icon.width();
        data.height = icon.height();
        data.rowStride = static_cast<int32_t>(icon.bytesPerLine());
        data.data = QByteArray(reinterpret_cast<const char*>(icon.constBits()), icon.sizeInBytes());
        return data;
    }();
    return image;
}

// How long a call stays open for a late answer. A server that takes a notice later than this is not answered.
constexpr int kLateAnswerMs = 5 * 60 * 1000;

// An asynchronous call whose reply (or failure) reaches handler on the message loop while receiver lives.
void call(QDBusConnection& bus, const QDBusMessage& message, QObject* receiver,
          std::function<void(const QDBusMessage&)> handler) {
    const QDBusPendingCall pending = bus.asyncCall(message, kLateAnswerMs);
    auto* watcher = new QDBusPendingCallWatcher(pending, receiver);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, receiver,
                     [handler = std::move(handler)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         handler(finished->reply());
                     });
}

QString errorOf(const QDBusMessage& reply) {
    return reply.errorName().isEmpty() ? QStringLiteral("no answer") : reply.errorName() + QStringLiteral(": ") +
                                                                           reply.errorMessage();
}

bool answered(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

}  // namespace

namespace platform {

// One notice on its way: what it asks, whom to tell, and whether they have been told.
struct DesktopNotifications::Attempt {
    NotificationRequest request;
    QPointer<QObject> context;
    std::function<void(const NotificationResult&)> done;
    std::function<void(uint32_t)> late;
    bool told = false;

    // Tells the caller once; false when it has been told already or is gone.
    bool tell(const NotificationResult& result) {
        if (told) return false;
        told = true;
        if (context) done(result);
        return true;
    }
};

DesktopNotifications::DesktopNotifications() = default;

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus) : m_bus(bus) {}

DesktopNotifications::~DesktopNotifications() {
    // No answer that is still on its way reaches this object.
    m_receiver.reset();
}

QDBusConnection DesktopNotifications::bus() {
    if (!m_bus) m_bus = QDBusConnection::sessionBus();
    if (!m_receiver && m_bus->isConnected()) {
        m_receiver = std::make_unique<QObject>();
        // The bus tells when the service changes hands; the new owner is asked for its capabilities.
        auto* watcher = new QDBusServiceWatcher(kService, *m_bus, QDBusServiceWatcher::WatchForOwnerChange,
                                                m_receiver.get());
        QObject::connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, m_receiver.get(),
                         [this](const QString&, const QString&, const QString& owner) { ownerChanged(owner); });
    }
    return *m_bus;
}

void DesktopNotifications::ownerChanged(const QString& owner) {
    m_owner = owner;
    if (m_capabilities && owner != m_capabilitiesOwner) m_capabilities.reset();
    // A question to the owner that has gone no longer holds back asking the new one.
    ++m_question;
    m_asking = false;
}

void DesktopNotifications::Notify(const NotificationRequest& request, QObject* context,
                                  std::function<void(const NotificationResult&)> done,
                                  std::function<void(uint32_t)> late) {
    if (!bus().isConnected()) {
        done({std::nullopt, QStringLiteral("no session bus")});
        return;
    }
    auto attempt = std::make_shared<Attempt>();
    attempt->request = request;
    attempt->context = context;
    attempt->done = std::move(done);
    attempt->late = std::move(late);
    // One limit for the whole notice, however many calls it takes.
    QTimer::singleShot(kNoticeAnswerMs, Qt::PreciseTimer, m_receiver.get(), [attempt] {
        attempt->tell({std::nullopt, QStringLiteral("no answer within %1 s").arg(kNoticeAnswerMs / 1000)});
    });
    if (m_capabilities) {
        send(attempt, *m_capabilities);
        return;
    }
    m_waiting.push_back(attempt);
    askCapabilities();
}

void DesktopNotifications::askCapabilities() {
    // One question at a time: a server slow to answer it is not asked again for every notice meanwhile.
    if (m_asking) return;
    m_asking = true;
    const QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    QDBusConnection connection = bus();
    call(connection, ask, m_receiver.get(), [this, question = m_question](const QDBusMessage& reply) {
        if (question == m_question) m_asking = false;
        std::optional<QStringList> capabilities;
        if (answered(reply)) {
            capabilities = reply.arguments().at(0).toStringList();
            // An answer of an owner that has left since is good for the notices that waited for it, no more.
            if (!m_owner || *m_owner == reply.service()) {
                m_capabilities = capabilities;
                m_capabilitiesOwner = reply.service();
            }
        }
        std::vector<std::shared_ptr<Attempt>> waiting;
        waiting.swap(m_waiting);
        for (const auto& attempt : waiting) {
            // A notice whose time ran out while it waited has gone to the program's own window: it is not sent.
            if (attempt->told) continue;
            if (!capabilities) {
                attempt->tell({std::nullopt, errorOf(reply)});
            } else {
                send(attempt, *capabilities);
            }
        }
    });
}

void DesktopNotifications::send(const std::shared_ptr<Attempt>& attempt, const QStringList& capabilities) {
    if (!capabilities.contains(QStringLiteral("body"))) {
        // The times are in the body: a server that cannot show one would show a name without a time.
        attempt->tell({std::nullopt, QStringLiteral("the notification server shows no body text")});
        return;
    }
    const NotificationRequest& request = attempt->request;
    const QString id = QStringLiteral(HORAWELD_APP_ID);
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar{1}));
    hints.insert(QStringLiteral("desktop-entry"), id);
    hints.insert(QStringLiteral("image-data"), QVariant::fromValue(programImage()));
    // A server without sounds of its own: the program plays the same sound of the theme once the notice shows.
    const bool ownSound = request.sound && !capabilities.contains(QStringLiteral("sound"));
    if (request.sound && !ownSound) hints.insert(QStringLiteral("sound-name"), kNoticeSound);
    QDBusMessage notify = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    notify << AppTitle() << request.replaces << id << request.summary << request.body << QStringList() << hints
           << int32_t{-1};
    QDBusConnection connection = bus();
    call(connection, notify, m_receiver.get(), [this, attempt, ownSound](const QDBusMessage& reply) {
        if (!answered(reply)) {
            attempt->tell({std::nullopt, errorOf(reply)});
            return;
        }
        const uint32_t shown = reply.arguments().at(0).toUInt();
        if (attempt->tell({shown, QString()})) {
            // Only for a notice in time: a late one has had the program's own window, and its sound, already.
            if (ownSound) m_sound->Play(kNoticeSound, nullptr, {});
            return;
        }
        // The server took it after the caller was told it had not: the caller decides what stays on the screen.
        if (attempt->context) attempt->late(shown);
    });
}

void DesktopNotifications::Close(uint32_t id) {
    if (!bus().isConnected()) return;
    QDBusMessage close =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    close << id;
    bus().call(close, QDBus::NoBlock);
}

}  // namespace platform
