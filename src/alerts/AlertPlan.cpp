/*
 * Decides which notices fall due for the openings it is given, and remembers in m_given, per gate
 * number, what was given or passed over. begin and remember fill that memory before the first call
 * to due, which sets the flags as it hands notices out. nextMoment reads the same flags without
 * changing them, and announced picks out the notices that really went out. All times are seconds
 * on one scale. A notice is marked the moment due returns it, so a caller that drops the result
 * loses it.
 */
#include "alerts/AlertPlan.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "clock/GameClock.h"
#include "moongate/Schedule.h"

namespace alerts {

namespace {

// Whole minutes from now until a moment, rounded up; at least 1 while the moment is ahead.
int32_t minutesLeft(double now, double moment) {
    // With now at 100 and the moment at 250, the gap of 150 seconds is 2.5 minutes and counts as
    // 3.
    const double minutes = std::ceil((moment - now) / 60.0);
    // A positive gap already rounds up to at least 1, so the floor only acts on a moment that is
    // now or past.
    return minutes < 1.0 ? 1 : static_cast<int32_t>(minutes);
}

// What is kept of openings long closed: a clock set back further than this may announce them again.
constexpr double kRemembered = 2.0 * kRealSecondsPerDay;

}  // namespace

QString noticeSummary(const QString& name) { return QStringLiteral("ムーンゲート: ") + name; }

QString beforeOpeningBody(const moongate::GateOpening& opening, double now) {
    return moongate::closingText(opening.openingShown) + QStringLiteral(" に開門（あと ") +
           QString::number(minutesLeft(now, opening.opens)) + QStringLiteral(" 分）、") +
           moongate::closingText(opening.closingShown) + QStringLiteral(" に閉門");
}

QString openBody(const moongate::GateOpening& opening, double now) {
    return QStringLiteral("開門中、") + moongate::closingText(opening.closingShown) + QStringLiteral(" に閉門（あと ") +
           QString::number(minutesLeft(now, opening.closes)) + QStringLiteral(" 分）");
}

Notice noticeFor(const moongate::GateOpening& opening, const QString& name, double now) {
    // At exactly opens the gate counts as open, as it does in begin and due.
    if (now < opening.opens) {
        return {opening, NoticeKind::BeforeOpening, noticeSummary(name), beforeOpeningBody(opening, now)};
    }
    return {opening, NoticeKind::Open, noticeSummary(name), openBody(opening, now)};
}

bool isWatchedAt(const QStringList& names, int16_t position, const AlertChoice& choice) {
    // A position outside the list counts as unwatched. due relies on this check before it calls
    // names.at with the same position.
    if (position < 0 || position >= names.size()) return false;
    return choice.watched.contains(names.at(position));
}

void AlertPlan::begin(double now, const std::vector<moongate::GateOpening>& openings, const QStringList& names,
                      const AlertChoice& choice) {
    for (const moongate::GateOpening& opening : openings) {
        if (opening.opens > now || now >= opening.closes) continue;
        if (!isWatchedAt(names, opening.destination, choice)) continue;
        Given& given = m_given[opening.gate];
        // The told flags stay as they are, so announced does not report a gate that was merely
        // passed over.
        given.beforeOpening = given.open = true;
        // Without the closing time the entry would keep 0, and forget would drop it at the next
        // call to due.
        given.closes = opening.closes;
    }
}

std::vector<Notice> AlertPlan::due(double now, const std::vector<moongate::GateOpening>& openings,
                                   const QStringList& names, const AlertChoice& choice) {
    forget(now);
    std::vector<Notice> due;
    const double lead = choice.lead * 60.0;
    for (const moongate::GateOpening& opening : openings) {
        if (now >= opening.closes || !isWatchedAt(names, opening.destination, choice)) continue;
        Given& given = m_given[opening.gate];
        given.closes = opening.closes;
        if (now < opening.opens) {
            // With a lead of 3 minutes and an opening at 1000, the notice is due from 820 until
            // just before 1000.
            if (lead > 0 && now >= opening.opens - lead && !given.beforeOpening) {
                given.beforeOpening = given.toldBeforeOpening = true;
                due.push_back(noticeFor(opening, names.at(opening.destination), now));
            }
        } else if (!given.open && (!given.beforeOpening || choice.atOpening)) {
            // Reached with no earlier notice given, this goes out even when atOpening is off.
            // Marking beforeOpening too keeps the lead notice from following if the clock is set
            // back before the opening.
            given.beforeOpening = given.open = given.toldOpen = true;
            due.push_back(noticeFor(opening, names.at(opening.destination), now));
        }
    }
    return due;
}

double AlertPlan::nextMoment(double now, const std::vector<moongate::GateOpening>& openings, const QStringList& names,
                             const AlertChoice& choice) const {
    double next = std::numeric_limits<double>::infinity();
    const double lead = choice.lead * 60.0;
    for (const moongate::GateOpening& opening : openings) {
        if (now >= opening.closes || !isWatchedAt(names, opening.destination, choice)) continue;
        const auto found = m_given.find(opening.gate);
        // Looked up with find and copied, so that asking adds no entry to the map.
        const Given given = found == m_given.end() ? Given{} : found->second;
        // Only moments still ahead count; one already reached is for due to give, so due should
        // run first.
        if (lead > 0 && !given.beforeOpening && opening.opens - lead > now) next = std::min(next, opening.opens - lead);
        // With a lead the open notice comes only when chosen; without one it is the only notice.
        if (!given.open && (choice.atOpening || lead == 0) && opening.opens > now) next = std::min(next, opening.opens);
    }
    return next;
}

std::vector<Announcement> AlertPlan::announced(double now) const {
    std::vector<Announcement> announced;
    for (const auto& [gate, given] : m_given) {
        if (given.closes <= now) continue;
        // Open is tested first because it stands for both notices.
        if (given.toldOpen) {
            announced.push_back({gate, NoticeKind::Open});
        } else if (given.toldBeforeOpening) {
            announced.push_back({gate, NoticeKind::BeforeOpening});
        }
    }
    return announced;
}

void AlertPlan::remember(const std::vector<Announcement>& announced,
                         const std::vector<moongate::GateOpening>& openings) {
    for (const Announcement& told : announced) {
        const auto opening = std::find_if(openings.begin(), openings.end(),
                                          [&](const moongate::GateOpening& o) { return o.gate == told.gate; });
        // An opening not in the list has no known closing time, so it is skipped.
        if (opening == openings.end()) continue;
        Given& given = m_given[told.gate];
        given.closes = opening->closes;
        // Set for either kind. Restoring the told flags also keeps the gate in announced, whose
        // result replaces the stored list at the next notice.
        given.beforeOpening = given.toldBeforeOpening = true;
        if (told.kind == NoticeKind::Open) given.open = given.toldOpen = true;
    }
}

void AlertPlan::forget(double now) {
    for (auto it = m_given.begin(); it != m_given.end();) {
        // erase returns the following entry; stepping on from the erased one would be invalid.
        it = it->second.closes < now - kRemembered ? m_given.erase(it) : std::next(it);
    }
}

}  // namespace alerts
