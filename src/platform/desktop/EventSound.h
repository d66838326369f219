#pragma once
// The desktop's event sounds, named as in the freedesktop sound theme ("message-new-instant"). On Linux they play
// through libcanberra, which finds the user's sound theme and the sound server (PulseAudio, PipeWire's, or ALSA
// itself). Nothing here waits on the sound system: a sound starts in a thread of its own, so a server that hangs
// holds up neither the clock nor its notices, and what became of the sound is told later, on the message loop.
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// What became of a sound: played to its end, or why not.
struct SoundOutcome {
    bool played = false;
    QString error;
};

class EventSoundPlayer {
  public:
    virtual ~EventSoundPlayer() = default;
    // Plays the theme's sound for eventId. done, when given, runs later on the message loop, once, while context
    // lives.
    virtual void Play(const QString& eventId, QObject* context, std::function<void(const SoundOutcome&)> done) = 0;
};

// How long a sound may take in all before it counts as failed: the system's longest event sounds last a few
// seconds, and a sound server that has not played one by then is not going to.
constexpr int kSoundAnswerMs = 10000;

#ifndef _WIN32
// libcanberra's player. Its context is made and opened in its worker thread at the first sound, and made anew
// after a failure (a sound server may start later). A failure is said once on stderr, until a sound plays again.
class CanberraSound final : public EventSoundPlayer {
  public:
    CanberraSound();
    ~CanberraSound() override;
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    void Play(const QString& eventId, QObject* context, std::function<void(const SoundOutcome&)> done) override;

    struct Worker;

  private:
    void heard(uint64_t serial, const SoundOutcome& outcome);

    std::shared_ptr<Worker> m_worker;
    // Where the worker's answers arrive; it goes first, so none reaches a player that has gone.
    std::unique_ptr<QObject> m_receiver;
    bool m_failed = false;
};
#endif

}  // namespace platform
