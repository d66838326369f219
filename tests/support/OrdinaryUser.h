#pragma once
// Permission bits stop nobody who runs as root. A test of read-only files and folders runs its checks inside an
// OrdinaryUser scope: as root, the process becomes the user "nobody" for that scope (keeping root as its saved
// user, so that it can return); otherwise nothing changes. When neither works, active() is false and the test
// skips, as permission tests do under root.
#include <sys/types.h>
#include <unistd.h>

class OrdinaryUser {
  public:
    OrdinaryUser() {
        if (::geteuid() != 0) {
            m_active = true;
            return;
        }
        if (::setresgid(kNobody, kNobody, 0) != 0) return;
        if (::setresuid(kNobody, kNobody, 0) != 0) {
            [[maybe_unused]] const int ignored = ::setresgid(0, 0, 0);
            return;
        }
        m_active = m_dropped = true;
    }
    ~OrdinaryUser() {
        if (!m_dropped) return;
        [[maybe_unused]] const int user = ::setresuid(0, 0, 0);
        [[maybe_unused]] const int group = ::setresgid(0, 0, 0);
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    bool active() const { return m_active; }

  private:
    static constexpr uid_t kNobody = 65534;
    bool m_active = false;
    bool m_dropped = false;
};
