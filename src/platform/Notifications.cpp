/*
 * Shows desktop notifications through the session bus and reports each outcome to a callback. The
 * first request asks the server for its capabilities and keeps them; later requests go straight to
 * sending. A failed send or a server without body text drops the kept list, so the next request
 * asks again. The callback may run before Notify returns or later from the message loop, so
 * callers must be ready for both.
 */
#include "platform/Notifications.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QImage>
#include <QPointer>
#include <QVariantMap>
#include <memory>

#include "platform/AppInfo.h"
#include "platform/Form.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// Holds for each call separately: a first notice makes two calls, so its failure may take nearly 4
// seconds to be reported.
constexpr int kReplyTimeoutMs = 2000;

// The "image-data" hint: raw RGBA rows, so the server shows the program's own icon wherever it is installed.
struct ImageData {
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowStride = 0;
    bool hasAlpha = true;
    // The sample size and channel count describe the RGBA8888 format that programImage converts
    // to, and must change together with it.
    int32_t bitsPerSample = 8;
    int32_t channels = 4;
    QByteArray data;
};

}  // namespace

// The macro has to stand outside any namespace, which is why the unnamed one is closed and opened
// again around it. It lets a QVariant carry the image.
Q_DECLARE_METATYPE(ImageData)

namespace {

// The order and types written here form the D-Bus signature (iiibiiay) that servers expect for
// this hint; reordering the fields would make it unreadable to them.
QDBusArgument& operator<<(QDBusArgument& argument, const ImageData& image) {
    argument.beginStructure();
    argument << image.width << image.height << image.rowStride << image.hasAlpha << image.bitsPerSample
             << image.channels << image.data;
    argument.endStructure();
    return argument;
}

// Registering the type with Qt D-Bus requires a reader as well as a writer, so this must mirror
// the order above.
const QDBusArgument& operator>>(const QDBusArgument& argument, ImageData& image) {
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha >> image.bitsPerSample >>
        image.channels >> image.data;
    argument.endStructure();
    return argument;
}

// Built at the first call and kept for the run. The type is registered here, before an image is
// first put into a message.
const ImageData& programImage() {
    static const ImageData image = [] {
        qDBusRegisterMetaType<ImageData>();
        const QImage icon = platform::ProgramIcon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_RGBA8888);
        ImageData data;
        data.width = icon.width();
        data.height = icon.height();
        // Taken from the image because rows may be padded; 48 pixels of 4 bytes give 192.
        data.rowStride = static_cast<int32_t>(icon.bytesPerLine());
        // This constructor copies the pixels, which is needed because icon is gone when the lambda
        // returns.
        data.data = QByteArray(reinterpret_cast<const char*>(icon.constBits()), icon.sizeInBytes());
        return data;
    }();
    return image;
}

// An asynchronous call whose reply (or failure) reaches handler on the message loop while context lives.
void call(const QDBusMessage& message, QObject* context, std::function<void(const QDBusMessage&)> handler) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusPendingCall pending = bus.asyncCall(message, kReplyTimeoutMs);
    // As a child of context the watcher dies with it, and then the handler is never called.
    auto* watcher = new QDBusPendingCallWatcher(pending, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [handler = std::move(handler)](QDBusPendingCallWatcher* finished) {
                         // The watcher is still emitting its signal here, so it is deleted later
                         // and not at once.
                         finished->deleteLater();
                         handler(finished->reply());
                     });
}

// Also reached by a reply that is no error but has no arguments; that has no error name and reads
// "no answer".
QString errorOf(const QDBusMessage& reply) {
    return reply.errorName().isEmpty() ? QStringLiteral("no answer") : reply.errorName() + QStringLiteral(": ") +
                                                                           reply.errorMessage();
}

}  // namespace

namespace platform {

DesktopNotifications::DesktopNotifications() = default;

void DesktopNotifications::Notify(const NotificationRequest& request, QObject* context,
                                  std::function<void(const NotificationResult&)> done) {
    if (!QDBusConnection::sessionBus().isConnected()) {
        done({std::nullopt, QStringLiteral("no session bus")});
        return;
    }
    if (m_capabilities) {
        send(request, context, done);
        return;
    }
    const QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    // The request and callback are captured by value since Notify returns before the reply. Only
    // context guards the handler, so this object must outlive the calls still pending.
    call(ask, context, [this, request, context, done](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            done({std::nullopt, errorOf(reply)});
            return;
        }
        m_capabilities = reply.arguments().at(0).toStringList();
        send(request, context, done);
    });
}

// Expects m_capabilities to be filled, as both places in Notify ensure.
void DesktopNotifications::send(const NotificationRequest& request, QObject* context,
                                const std::function<void(const NotificationResult&)>& done) {
    if (!m_capabilities->contains(QStringLiteral("body"))) {
        // The times are in the body: a server that cannot show one would show a name without a time.
        m_capabilities.reset();
        done({std::nullopt, QStringLiteral("the notification server shows no body text")});
        return;
    }
    QVariantMap hints;
    // Urgency 1 is normal. The uchar makes it a D-Bus byte, the type the hint calls for.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar{1}));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("horaweld"));
    hints.insert(QStringLiteral("image-data"), QVariant::fromValue(programImage()));
    if (request.sound) {
        if (m_capabilities->contains(QStringLiteral("sound"))) {
            hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
        } else {
            // A server without sounds of its own: the desktop's bell is the sound the user chose.
            QApplication::beep();
        }
    }
    QDBusMessage notify = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The argument order is fixed by the interface. The empty list offers no action buttons, and
    // -1 leaves the display time to the server.
    notify << AppTitle() << request.replaces << QStringLiteral("horaweld") << request.summary << request.body
           << QStringList() << hints << int32_t{-1};
    call(notify, context, [this, done](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            // Ask again before the next notice: the server may have gone, or another taken its place.
            m_capabilities.reset();
            done({std::nullopt, errorOf(reply)});
            return;
        }
        // The server's id for the notice, which can be passed back as replaces or to Close.
        done({reply.arguments().at(0).toUInt(), QString()});
    });
}

void DesktopNotifications::Close(uint32_t id) {
    if (!QDBusConnection::sessionBus().isConnected()) return;
    QDBusMessage close =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    close << id;
    // Sent without waiting, so a refusal, such as for a notice already gone, goes unreported.
    QDBusConnection::sessionBus().call(close, QDBus::NoBlock);
}

}  // namespace platform
