#pragma once
// When the moongate alerts are due, and what they say. A watched destination is announced `lead` minutes before
// its gate opens and, if chosen, again at the opening; the second notice replaces the first. The plan remembers
// what it has announced, so an opening is announced at most once of each kind in a run, whatever the clock does,
// and hands that on to the next run (announced, remember).
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

#include "moongate/Schedule.h"

namespace alerts {

constexpr int16_t kLeadDefault = 3;
constexpr int16_t kLeadMin = 0;
constexpr int16_t kLeadMax = 60;

struct AlertChoice {
    QStringList watched;          // names as stored; names no longer in the list are kept and match nothing
    int16_t lead = kLeadDefault;  // real minutes before the opening
    bool atOpening = true;        // a second notice when the gate opens
    bool sound = false;
};

enum class NoticeKind { BeforeOpening, Open };

struct Notice {
    moongate::GateOpening opening;
    NoticeKind kind;
    QString summary;
    QString body;
};

// "ムーンゲート: <name>"
QString noticeSummary(const QString& name);
// "21:27 に開門（あと 3 分）、21:45 に閉門": the minutes left are rounded up, so the notice never says less time
// than there is.
QString beforeOpeningBody(const moongate::GateOpening& opening, double now);
// "開門中、21:45 に閉門（あと 18 分）"
QString openBody(const moongate::GateOpening& opening, double now);
// The notice an opening gets at `now`: before its gate opens the first kind, after it the second.
Notice noticeFor(const moongate::GateOpening& opening, const QString& name, double now);

// An opening that was announced, and its last notice: the one before the opening, or the one at it, which stands
// for both.
struct Announcement {
    int64_t gate;
    NoticeKind kind;
    bool operator==(const Announcement&) const = default;
};

class AlertPlan {
  public:
    // Gates of watched destinations that are already open are not announced: the watch starts with the next
    // opening. Called when the program starts and whenever the choice changes.
    void begin(double now, const std::vector<moongate::GateOpening>& openings, const QStringList& names,
               const AlertChoice& choice);

    // The notices due at `now`, each marked as given. A notice whose moment has passed (the machine slept, the
    // clock was set) is given at once with the present time left, if its gate has not closed; at the opening it
    // is the open notice, which stands for both.
    std::vector<Notice> due(double now, const std::vector<moongate::GateOpening>& openings, const QStringList& names,
                            const AlertChoice& choice);

    // The first moment after `now` at which a notice falls due for one of the openings given; +infinity when none
    // does. A caller that looks again at least once a gate (36 minutes) needs only the next few openings.
    double nextMoment(double now, const std::vector<moongate::GateOpening>& openings, const QStringList& names,
                      const AlertChoice& choice) const;

    // The openings announced whose gates have not closed at `now`, in gate order: what a later run needs to know so
    // as not to announce them again.
    std::vector<Announcement> announced(double now) const;
    // Takes back what an earlier run announced, for those of the openings given that it names; the rest are past.
    void remember(const std::vector<Announcement>& announced, const std::vector<moongate::GateOpening>& openings);

  private:
    struct Given {
        // Due or passed over: no notice of that kind comes for the opening.
        bool beforeOpening = false;
        bool open = false;
        // Notices that went out, as against those passed over because the watch began in an open gate.
        bool toldBeforeOpening = false;
        bool toldOpen = false;
        double closes = 0;
    };
    void forget(double now);

    std::map<int64_t, Given> m_given;
};

// Whether the destination at a list position is watched.
bool isWatchedAt(const QStringList& names, int16_t position, const AlertChoice& choice);

}  // namespace alerts
