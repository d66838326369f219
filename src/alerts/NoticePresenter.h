#pragma once
// Where a notice can show: the desktop's notification service, or the program's own notice window. Both take the
// same notice and the same answer; the delivery decides which one is asked and what becomes of the other.
#include <QString>
#include <cstdint>
#include <functional>

namespace alerts {

// One notice as a presenter shows it. key names what it is about (an opening's gate), so that a later notice of
// the same opening takes the place of an earlier one; a notice that stands alone (the test notice) takes no one's
// place and is taken by none.
struct PresentedNotice {
    int64_t key = 0;
    bool standsAlone = false;
    double opens = 0;  // orders a list of notices: the gate that opens first comes first
    QString summary;
    QString body;
    bool sound = false;
};

enum class PresentOutcome {
    Shown,      // the notice shows
    Failed,     // it could not be shown (the answer says why)
    Late,       // it shows after all, after Failed was told
    Overtaken,  // as Late, but a newer notice of its key has been presented since
};

class NoticePresenter {
  public:
    // Hears what became of one notice, once for Shown or Failed, and once more for Late or Overtaken. For those
    // two it answers whether the notice may stay; one that may not is taken away at once.
    using Answer = std::function<bool(PresentOutcome outcome, const QString& why)>;

    virtual ~NoticePresenter() = default;
    virtual void present(const PresentedNotice& notice, Answer answer) = 0;
    // Takes the key's notice away, when it shows here.
    virtual void withdraw(int64_t key) = 0;
    // Whether a notice of the key shows here.
    virtual bool shows(int64_t key) const = 0;
};

}  // namespace alerts
