#pragma once
// Whether an earlier instance of this program is running for this user.
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

#include "platform/desktop/InstanceCall.h"

namespace platform {

class SingleInstance {
  public:
    // Takes the per-user lock in folder (by default the user's runtime folder; on Windows a named mutex of the
    // user's session instead, which Windows lets go with the process however it ends).
    explicit SingleInstance(const QString& folder = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    // True when another running process of this program holds the lock.
    bool PrevInstance() const { return !m_held; }

    // A later copy: asks the copy that holds the lock to bring its window back. True when the call reached it.
    // Writes nothing, neither here nor in the folder.
    bool CallEarlier() const { return !m_held && CallRunningCopy(m_callAddress); }
    // The copy that holds the lock: from now on each later copy's call runs onCall on the message loop. Quietly
    // nothing where the calls cannot be heard.
    void AnswerCalls(std::function<void()> onCall) {
        if (m_held) m_listener = std::make_unique<CallListener>(m_callAddress, std::move(onCall));
    }
    const CallListener* listener() const { return m_listener.get(); }

  private:
    // Where later copies call this one (CallListener).
    QString m_callAddress;
    std::unique_ptr<CallListener> m_listener;
    std::unique_ptr<QLockFile> m_lock;
    void* m_mutex = nullptr;  // Windows' handle of the named mutex, when that is the lock
    bool m_held = false;
};

}  // namespace platform
