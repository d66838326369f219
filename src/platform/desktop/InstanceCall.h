#pragma once
// How a later copy of the program reaches the copy that runs, to have it bring its window back: the running copy
// answers at an address of the user's own, the later one calls it once and ends. The call carries one fixed word
// and nothing else, so nothing a caller sends can make the running copy do more than show its window.
// Linux: a Unix-domain socket beside the instance lock, heard through the message loop; only a peer of the same
// user is heard. Windows: a named event and a named page holding the running copy's process id, both in the
// session's own namespace and named after the user.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace platform {

class CallListener : public QObject {
  public:
    // Answers the calls made to address; onCall runs on the message loop, once for each call heard. The address
    // is taken over from an earlier run that ended without giving it back. Only the copy that holds the instance
    // lock listens, so no other copy can be answering there.
    CallListener(const QString& address, std::function<void()> onCall);
    ~CallListener() override;
    CallListener(const CallListener&) = delete;
    CallListener& operator=(const CallListener&) = delete;
    // Whether calls can reach this copy (false when the address could not be taken: a name of someone else's, a
    // folder that cannot hold it).
    bool Listening() const;

    struct State;

  private:
    std::unique_ptr<State> m_state;
};

// Calls the copy that answers at address. True when the word reached it; false when nobody answers there (or
// someone else does). Makes and changes no file, and never waits on the other copy.
bool CallRunningCopy(const QString& address);

}  // namespace platform
