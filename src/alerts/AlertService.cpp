#include "alerts/AlertService.h"

#include <QWidget>
#include <limits>
#include <utility>

#include "alerts/AlertSettings.h"
#include "alerts/frmAlertSetting.h"
#include "moongate/Destinations.h"
#include "moongate/Schedule.h"

namespace alerts {

namespace {

// Enough gates to see past the longest lead from inside an open gate.
constexpr int16_t kRows = 4;
// Enough to find a watched destination's opening within a day.
constexpr int16_t kDayRows = 41;

}  // namespace

AlertService::AlertService(QWidget& strip, const GameClockView& gameClock, const platform::ClockSource& clock,
                           QString folder, const platform::Desktop& desktop)
    : m_strip(strip), m_gameClock(gameClock), m_clock(clock), m_folder(std::move(folder)), m_delivery(strip, desktop) {
    // The notices due go out on each move of the game clock.
    connect(&gameClock, &GameClockView::movedOn, this, [this] { sendDueNotices(); });
}

AlertService::~AlertService() {
    // The settings window works on this choice: it goes first.
    delete m_settings.data();
}

std::vector<moongate::GateOpening> AlertService::openingsFrom(double now, int16_t rows) const {
    return moongate::openingsFrom(now, m_gameClock.Adjust(), static_cast<int32_t>(m_names.size()), rows);
}

void AlertService::load() {
    m_names = moongate::readDestinations(m_folder).whole;
    m_choice = readAlertChoice(m_folder);
    const double now = moongate::localSeconds(m_clock.now());
    const auto openings = openingsFrom(now, kRows);
    m_plan.begin(now, openings, m_names, m_choice);
    // What the last run announced is not announced again.
    m_plan.remember(readAnnounced(m_folder), openings);
}

void AlertService::sendDueNotices() {
    if (m_choice.watched.isEmpty() || m_names.isEmpty()) return;
    const double now = moongate::localSeconds(m_clock.now());
    const std::vector<Notice> due = m_plan.due(now, openingsFrom(now, kRows), m_names, m_choice);
    if (due.empty()) return;
    // Stored before the notices go out, so that a run ended by one of them does not give it again. A file that
    // cannot be written leaves the memory to this run.
    storeAnnounced(m_folder, m_plan.announced(now));
    for (const Notice& notice : due) m_delivery.deliver(notice, m_choice.sound);
}

double AlertService::nextMoment(const platform::LocalDateTime& now) const {
    if (m_choice.watched.isEmpty() || m_names.isEmpty()) return std::numeric_limits<double>::infinity();
    const double local = moongate::localSeconds(now);
    return m_plan.nextMoment(local, openingsFrom(local, kRows), m_names, m_choice) - (local - now.exactSeconds);
}

void AlertService::choiceChanged() {
    // A new choice starts with the next opening: a gate that is open already is not announced.
    const double now = moongate::localSeconds(m_clock.now());
    m_plan.begin(now, openingsFrom(now, kRows), m_names, m_choice);
    emit changed();
}

bool AlertService::setWatched(const QString& name, bool watched) {
    if (watched == m_choice.watched.contains(name)) return true;
    if (watched) {
        m_choice.watched << name;
    } else {
        m_choice.watched.removeAll(name);
    }
    const bool stored = storeWatched(m_folder, name, watched);
    choiceChanged();
    return stored;
}

bool AlertService::setLead(int16_t lead) {
    m_choice.lead = lead;
    const bool stored = storeLead(m_folder, lead);
    choiceChanged();
    return stored;
}

bool AlertService::setAtOpening(bool on) {
    m_choice.atOpening = on;
    const bool stored = storeAtOpening(m_folder, on);
    choiceChanged();
    return stored;
}

bool AlertService::setSound(bool on) {
    m_choice.sound = on;
    const bool stored = storeSound(m_folder, on);
    choiceChanged();
    return stored;
}

void AlertService::sendTestNotice() {
    const double now = moongate::localSeconds(m_clock.now());
    if (m_names.isEmpty()) {
        m_delivery.deliverTest(
            {moongate::GateOpening{}, NoticeKind::BeforeOpening, noticeSummary(QStringLiteral("テスト")),
             QStringLiteral("ムーンゲートの行き先がありません")},
            m_choice.sound);
        return;
    }
    // The first opening of a watched destination within a day, or the next opening at all.
    const auto openings = openingsFrom(now, kDayRows);
    const moongate::GateOpening* chosen = &openings.front();
    for (const moongate::GateOpening& opening : openings) {
        if (isWatchedAt(m_names, opening.destination, m_choice)) {
            chosen = &opening;
            break;
        }
    }
    m_delivery.deliverTest(noticeFor(*chosen, m_names.at(chosen->destination), now), m_choice.sound);
}

frmAlertSetting* AlertService::settingsWindow() const { return m_settings; }

void AlertService::showSettings() {
    // One settings window: an open one is brought forward.
    if (!m_settings) {
        auto* setting = new frmAlertSetting(m_strip, *this);
        setting->setAttribute(Qt::WA_DeleteOnClose);
        setting->Form_Load();
        m_settings = setting;
    }
    m_settings->show();
    m_settings->raise();
    m_settings->activateWindow();
}

}  // namespace alerts
