#include "alerts/clsAlerts.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include "alerts/AlertSettings.h"
#include "common/modCommon.h"
#include "moongate/Destinations.h"
#include "moongate/Schedule.h"

namespace {

// Enough gates to see past the longest lead from inside an open gate.
constexpr int16_t kRows = 4;
constexpr int64_t kTestGate = -2;

}  // namespace

clsAlerts::clsAlerts(const QWidget& strip, const platform::ClockSource& clock, QString folder,
                     const platform::Desktop& desktop)
    : m_strip(strip), m_clock(clock), m_folder(std::move(folder)), m_desktop(desktop) {}

clsAlerts::~clsAlerts() = default;

void clsAlerts::Load(float adjust) {
    m_names = moongate::readDestinations(m_folder).whole;
    m_choice = alerts::ReadAlertChoice(m_folder);
    m_adjust = adjust;
    const double now = moongate::localSeconds(m_clock.now());
    const auto openings = moongate::openingsFrom(now, adjust, static_cast<int32_t>(m_names.size()), kRows);
    m_plan.Begin(now, openings, m_names, m_choice);
    // What the last run announced is not announced again.
    m_plan.Remember(alerts::ReadAnnounced(m_folder), openings);
}

void clsAlerts::Check(float adjust) {
    m_adjust = adjust;
    if (m_choice.watched.isEmpty() || m_names.isEmpty()) return;
    const double now = moongate::localSeconds(m_clock.now());
    const auto openings = moongate::openingsFrom(now, adjust, static_cast<int32_t>(m_names.size()), kRows);
    const std::vector<alerts::Notice> due = m_plan.Due(now, openings, m_names, m_choice);
    if (due.empty()) return;
    // Stored before the notices go out, so that a run ended by one of them does not give it again. A file that
    // cannot be written leaves the memory to this run.
    alerts::StoreAnnounced(m_folder, m_plan.Announced(now));
    for (const alerts::Notice& notice : due) give(notice, false);
}

double clsAlerts::NextMoment(const platform::LocalDateTime& now, float adjust) const {
    if (m_choice.watched.isEmpty() || m_names.isEmpty()) return std::numeric_limits<double>::infinity();
    const double local = moongate::localSeconds(now);
    const auto openings = moongate::openingsFrom(local, adjust, static_cast<int32_t>(m_names.size()), kRows);
    return m_plan.NextMoment(local, openings, m_names, m_choice) - (local - now.exactSeconds);
}

void clsAlerts::changed() {
    // A new choice starts with the next opening: a gate that is open already is not announced.
    const double now = moongate::localSeconds(m_clock.now());
    m_plan.Begin(now, moongate::openingsFrom(now, m_adjust, static_cast<int32_t>(m_names.size()), kRows), m_names,
                 m_choice);
    if (m_changed) m_changed();
}

bool clsAlerts::setWatched(const QString& name, bool watched) {
    if (watched == m_choice.watched.contains(name)) return true;
    if (watched) {
        m_choice.watched << name;
    } else {
        m_choice.watched.removeAll(name);
    }
    const bool stored = alerts::StoreWatched(m_folder, name, watched);
    changed();
    return stored;
}

bool clsAlerts::setLead(int16_t lead) {
    m_choice.lead = lead;
    const bool stored = alerts::StoreLead(m_folder, lead);
    changed();
    return stored;
}

bool clsAlerts::setAtOpening(bool on) {
    m_choice.atOpening = on;
    const bool stored = alerts::StoreAtOpening(m_folder, on);
    changed();
    return stored;
}

bool clsAlerts::setSound(bool on) {
    m_choice.sound = on;
    const bool stored = alerts::StoreSound(m_folder, on);
    changed();
    return stored;
}

void clsAlerts::SendTest() {
    const double now = moongate::localSeconds(m_clock.now());
    if (m_names.isEmpty()) {
        give({moongate::GateOpening{}, alerts::NoticeKind::BeforeOpening, alerts::NoticeSummary(QStringLiteral("テスト")),
              QStringLiteral("ムーンゲートの行き先がありません")},
             true);
        return;
    }
    // The first opening of a watched destination within a day, or the next opening at all.
    const auto openings = moongate::openingsFrom(now, m_adjust, static_cast<int32_t>(m_names.size()), 41);
    const moongate::GateOpening* chosen = &openings.front();
    for (const moongate::GateOpening& opening : openings) {
        if (alerts::IsWatched(m_names, opening.destination, m_choice)) {
            chosen = &opening;
            break;
        }
    }
    give(alerts::NoticeFor(*chosen, m_names.at(chosen->destination), now), true);
}

frmAlertNotice* clsAlerts::NoticeWindow() const { return m_notice && m_notice->isVisible() ? m_notice.get() : nullptr; }

void clsAlerts::give(const alerts::Notice& notice, bool test) {
    const int64_t gate = test ? kTestGate : notice.opening.gate;
    const uint64_t serial = ++m_serial;
    m_latest[gate] = serial;
    platform::NotificationRequest request;
    request.summary = notice.summary;
    request.body = notice.body;
    request.sound = m_choice.sound;
    const auto known = m_serverIds.find(gate);
    request.replaces = test || known == m_serverIds.end() ? 0 : known->second;
    const auto done = [this, notice, gate, test](const platform::NotificationResult& result) {
        if (result.id) {
            m_serverFailed = false;
            if (!test) m_serverIds[gate] = *result.id;
            // The server shows this opening now: the program's own notice of it goes.
            withdrawOwnNotice(gate);
            return;
        }
        if (!m_serverFailed) {
            m_serverFailed = true;
            std::fprintf(stderr, "horaweld: no desktop notification service took the notice (%s); it shows in "
                                 "a window of the program's own\n",
                         qPrintable(result.error));
        }
        const auto shown = m_serverIds.find(gate);
        if (shown != m_serverIds.end()) {
            // Never both: the server's first notice of this opening leaves with it.
            m_server->Close(shown->second);
            m_serverIds.erase(shown);
        }
        showOwnNotice(notice, gate);
    };
    m_server->Notify(request, this, done,
                     [this, gate, test, serial](uint32_t id) { lateAnswer(gate, test, serial, id); });
}

void clsAlerts::lateAnswer(int64_t gate, bool test, uint64_t serial, uint32_t id) {
    m_serverFailed = false;
    const bool newest = m_latest[gate] == serial;
    if (newest && ownNoticeShows(gate)) {
        // The same notice in two places: the server's stays, where the desktop keeps its notices, and the program's
        // own of this opening goes.
        withdrawOwnNotice(gate);
    } else {
        // The user has seen it in the program's own notice already, or a newer notice of the opening stands.
        m_server->Close(id);
    }
    // The id is kept all the same, so the opening's next notice takes the place of this one on the server.
    if (!test && newest) m_serverIds[gate] = id;
}

bool clsAlerts::ownNoticeShows(int64_t gate) const {
    if (NoticeWindow() == nullptr) return false;
    return std::any_of(m_own.begin(), m_own.end(), [gate](const OwnNotice& own) { return own.gate == gate; });
}

void clsAlerts::showOwnNotice(const alerts::Notice& notice, int64_t gate) {
    if (!m_notice) m_notice = std::make_unique<frmAlertNotice>(m_desktop);
    // A window that has gone took its list with it.
    if (NoticeWindow() == nullptr) m_own.clear();
    const auto same = std::find_if(m_own.begin(), m_own.end(), [gate](const OwnNotice& own) { return own.gate == gate; });
    if (same != m_own.end()) m_own.erase(same);
    // The gate that opens first comes first; a notice of the same moment goes under the ones that came before it.
    const OwnNotice own{gate, notice.opening.opens, notice.summary, notice.body};
    const auto place = std::upper_bound(m_own.begin(), m_own.end(), own,
                                        [](const OwnNotice& a, const OwnNotice& b) { return a.opens < b.opens; });
    m_own.insert(place, own);
    if (m_choice.sound) QApplication::beep();
    std::vector<NoticeText> texts;
    for (const OwnNotice& shown : m_own) texts.push_back({shown.summary, shown.body});
    m_notice->ShowNotices(texts, m_strip.frameGeometry());
}

void clsAlerts::withdrawOwnNotice(int64_t gate) {
    if (!ownNoticeShows(gate)) return;
    m_own.erase(std::remove_if(m_own.begin(), m_own.end(), [gate](const OwnNotice& own) { return own.gate == gate; }),
                m_own.end());
    std::vector<NoticeText> texts;
    for (const OwnNotice& shown : m_own) texts.push_back({shown.summary, shown.body});
    m_notice->ShowNotices(texts, m_strip.frameGeometry(), false);
}
