#pragma once
// Whether an earlier instance of this program is running for this user.
#include <QLockFile>
#include <QString>
#include <memory>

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

  private:
    std::unique_ptr<QLockFile> m_lock;
    void* m_mutex = nullptr;  // Windows' handle of the named mutex, when that is the lock
    bool m_held = false;
};

}  // namespace platform
