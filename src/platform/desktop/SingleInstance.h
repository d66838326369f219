#pragma once
// Whether an earlier instance of this program is running for this user.
#include <QLockFile>
#include <QString>
#include <memory>

namespace platform {

class SingleInstance {
  public:
    // Takes the per-user lock in folder (by default the user's runtime folder).
    explicit SingleInstance(const QString& folder = QString());
    // True when another running process of this program holds the lock.
    bool PrevInstance() const { return !m_held; }

  private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

}  // namespace platform
