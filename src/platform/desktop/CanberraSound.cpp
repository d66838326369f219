#include <canberra.h>

#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/desktop/EventSound.h"
#include "platform/system/AppInfo.h"

#ifndef HORAWELD_APP_ID
#error "HORAWELD_APP_ID names the desktop id (of the installed icon and launcher); the build defines it"
#endif

namespace platform {

namespace {

// Sounds waiting while one plays: more than this means the sound system hangs, and they fail at once.
constexpr size_t kMaxWaiting = 2;
// How long the worker waits for a sound to end: a little less than the caller does, so the caller hears why.
constexpr auto kPlayWait = std::chrono::milliseconds(kSoundAnswerMs - 1000);
// How long the program's end waits for a worker caught in a sound server.
constexpr auto kEndWait = std::chrono::milliseconds(1000);

SoundOutcome failure(int code) { return {false, QString::fromUtf8(ca_strerror(code))}; }

}  // namespace

// The state the player and its thread share; it lives as long as either needs it.
struct CanberraSound::Worker {
    struct Request {
        uint64_t serial = 0;
        QByteArray eventId;
    };
    struct Pending {
        QPointer<QObject> context;
        std::function<void(const SoundOutcome&)> done;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Request> queue;
    bool stop = false;
    bool exited = false;
    // Where answers go; null once the player has gone. Read and cleared under the mutex.
    QObject* receiver = nullptr;
    CanberraSound* owner = nullptr;
    std::thread thread;

    // The message loop's side: what each sound's caller waits for.
    std::map<uint64_t, Pending> pending;
    uint64_t serial = 0;

    // The worker's own: the context, and what the sound playing now has come to.
    ca_context* context = nullptr;
    // A sound that never ended leaves its context to the sound system's own thread, still inside the driver: such
    // a context is never destroyed (that would unload the driver under that thread), and no sound is tried again.
    bool hung = false;
    // The context left to the sound system, and whether this state is kept for the rest of the process (the
    // sound system's thread may still call back into it).
    ca_context* abandoned = nullptr;
    bool kept = false;
    bool finished = false;
    int finishedCode = CA_SUCCESS;

    static void run(const std::shared_ptr<Worker>& worker);
    SoundOutcome playOne(const QByteArray& eventId);
    void closeContext();
    void abandonContext();
};

void CanberraSound::Worker::run(const std::shared_ptr<Worker>& worker) {
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> lock(worker->mutex);
            worker->wake.wait(lock, [&worker] { return worker->stop || !worker->queue.empty(); });
            if (worker->stop) break;
            request = worker->queue.front();
            worker->queue.pop_front();
        }
        const SoundOutcome outcome = worker->playOne(request.eventId);
        if (worker->hung && !worker->kept) {
            // Reachable from here until the process ends, and never destroyed.
            static auto* keptMutex = new std::mutex;
            static auto* keptWorkers = new std::vector<std::shared_ptr<Worker>>;
            std::lock_guard<std::mutex> keptLock(*keptMutex);
            keptWorkers->push_back(worker);
            worker->kept = true;
        }
        std::lock_guard<std::mutex> lock(worker->mutex);
        if (worker->receiver == nullptr) continue;
        CanberraSound* owner = worker->owner;
        QMetaObject::invokeMethod(
            worker->receiver, [owner, serial = request.serial, outcome] { owner->heard(serial, outcome); },
            Qt::QueuedConnection);
    }
    worker->closeContext();
    {
        std::lock_guard<std::mutex> lock(worker->mutex);
        worker->exited = true;
    }
    worker->wake.notify_all();
}

SoundOutcome CanberraSound::Worker::playOne(const QByteArray& eventId) {
    if (hung) return {false, QStringLiteral("the sound system did not end an earlier sound")};
    if (context == nullptr) {
        int code = ca_context_create(&context);
        if (code < 0) {
            context = nullptr;
            return failure(code);
        }
        ca_context_change_props(context, CA_PROP_APPLICATION_NAME, AppTitle().toUtf8().constData(),
                                CA_PROP_APPLICATION_ID, HORAWELD_APP_ID, CA_PROP_APPLICATION_ICON_NAME, HORAWELD_APP_ID,
                                nullptr);
        code = ca_context_open(context);
        if (code < 0) {
            closeContext();
            return failure(code);
        }
    }
    ca_proplist* properties = nullptr;
    if (ca_proplist_create(&properties) < 0) return failure(CA_ERROR_OOM);
    ca_proplist_sets(properties, CA_PROP_EVENT_ID, eventId.constData());
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = false;
    }
    // The callback comes from the sound system's own thread when the sound has ended or failed.
    const ca_finish_callback_t ended = [](ca_context*, uint32_t, int code, void* data) {
        auto* self = static_cast<Worker*>(data);
        {
            std::lock_guard<std::mutex> lock(self->mutex);
            self->finished = true;
            self->finishedCode = code;
        }
        self->wake.notify_all();
    };
    const int started = ca_context_play_full(context, 1, properties, ended, this);
    ca_proplist_destroy(properties);
    if (started < 0) {
        // A server that went away, a theme without the sound: the next sound begins with a fresh context.
        closeContext();
        return failure(started);
    }
    std::unique_lock<std::mutex> lock(mutex);
    if (!wake.wait_for(lock, kPlayWait, [this] { return finished || stop; })) {
        lock.unlock();
        abandonContext();
        return {false, QStringLiteral("the sound did not end within %1 s").arg(kPlayWait.count() / 1000)};
    }
    if (!finished) {
        // The program ends while the sound plays.
        lock.unlock();
        abandonContext();
        return failure(CA_ERROR_CANCELED);
    }
    const int code = finishedCode;
    lock.unlock();
    if (code != CA_SUCCESS) {
        closeContext();
        return failure(code);
    }
    return {true, QString()};
}

void CanberraSound::Worker::closeContext() {
    if (context == nullptr) return;
    ca_context_destroy(context);
    context = nullptr;
}

// Left as it is, with the callback that still points here: the worker's state lives on with the process.
void CanberraSound::Worker::abandonContext() {
    abandoned = context;
    context = nullptr;
    hung = true;
}

CanberraSound::CanberraSound() : m_receiver(std::make_unique<QObject>()) {}

CanberraSound::~CanberraSound() {
    if (m_worker) {
        std::unique_lock<std::mutex> lock(m_worker->mutex);
        m_worker->receiver = nullptr;
        m_worker->stop = true;
        m_worker->wake.notify_all();
        // A worker caught in a sound server that hangs ends by itself later, or with the process.
        const bool ended = m_worker->wake.wait_for(lock, kEndWait, [this] { return m_worker->exited; });
        lock.unlock();
        if (ended) {
            m_worker->thread.join();
        } else {
            m_worker->thread.detach();
        }
    }
    m_receiver.reset();
}

void CanberraSound::Play(const QString& eventId, QObject* context, std::function<void(const SoundOutcome&)> done) {
    if (!m_worker) {
        m_worker = std::make_shared<Worker>();
        m_worker->receiver = m_receiver.get();
        m_worker->owner = this;
        m_worker->thread = std::thread(&Worker::run, m_worker);
    }
    const uint64_t serial = ++m_worker->serial;
    m_worker->pending[serial] = {context, std::move(done)};
    QTimer::singleShot(kSoundAnswerMs, m_receiver.get(), [this, serial] {
        heard(serial,
              {false, QStringLiteral("no answer from the sound system within %1 s").arg(kSoundAnswerMs / 1000)});
    });
    bool queued = false;
    {
        std::lock_guard<std::mutex> lock(m_worker->mutex);
        if (m_worker->queue.size() < kMaxWaiting) {
            m_worker->queue.push_back({serial, eventId.toUtf8()});
            queued = true;
        }
    }
    if (queued) {
        m_worker->wake.notify_all();
        return;
    }
    QTimer::singleShot(0, m_receiver.get(), [this, serial] {
        heard(serial, {false, QStringLiteral("the sound system has not finished the sounds before")});
    });
}

void CanberraSound::heard(uint64_t serial, const SoundOutcome& outcome) {
    const auto found = m_worker->pending.find(serial);
    if (found == m_worker->pending.end()) return;
    const Worker::Pending pending = std::move(found->second);
    m_worker->pending.erase(found);
    if (!outcome.played && !m_failed) {
        std::fprintf(stderr, "horaweld: the sound system did not play the notice's sound (%s)\n",
                     qPrintable(outcome.error));
    }
    m_failed = !outcome.played;
    if (pending.context && pending.done) pending.done(outcome);
}

}  // namespace platform
