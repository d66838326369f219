#include "strip/TickTexts.h"

#include <utility>

#include "clock/GameClock.h"
#include "clock/RealDate.h"
#include "common/WindowText.h"
#include "common/modCommon.h"
#include "moongate/Destinations.h"
#include "moongate/Rotation.h"

namespace {

const QString& adjustTip() {
    static const QString tip = QStringLiteral("[↑]戻る [↓]進む");
    return tip;
}

}  // namespace

TickTexts::TickTexts(platform::Form& window, const StripControls& controls, StripRow& row, RunningClock& gameClock,
                     QString folder)
    : m_window(window), m_c(controls), m_row(row), m_gameClock(gameClock), m_settingsFolder(std::move(folder)) {}

void TickTexts::loadMoongateList() {
    m_destinations = moongate::readDestinations(m_settingsFolder).strip;
    for (const QString& name : m_destinations) m_c.destinations.AddItem(name);
    m_c.destinations.setListIndex(-1);
}

void TickTexts::showRealDate(const platform::LocalDateTime& now) {
    const int64_t realSecond = secondKey(now);
    if (realSecond == m_shownRealSecond) return;
    m_shownRealSecond = realSecond;
    setIfChanged(m_c.real, formatRealDate(now));
}

void TickTexts::showGameClock(const platform::LocalDateTime& now) {
    const GameClock game = GameClock::at(now.secondsSinceMidnight, m_gameClock.Adjust());
    showTitleDay(game.day);
    // The weekday comes from the real date, so it is part of what the game-time text depends on.
    const int32_t gameMinute = (now.dayOfWeek * 24 + game.hour) * 60 + game.minute;
    if (gameMinute != m_shownGameMinute) {
        m_shownGameMinute = gameMinute;
        setIfChanged(m_c.game, gameTimeText(GetWeekdayName(now.dayOfWeek), game.hour, game.minute));
    }
    // The moongate takes the game day its hour lies in: in the half second in which the title's day number has
    // already moved on, game 23:xx is still the evening of the day that is ending, whose gate stays open.
    showGate(now, game.timeDay, game.hour);
    const int16_t sector = shadowSector(game.secondOfDay);
    if (sector != m_shownSector) {
        m_shownSector = sector;
        setIfChanged(m_c.direction, GetShadowDirection(game.secondOfDay));
    }
}

void TickTexts::showAdjustTip() {
    if (m_c.adjust.toolTip() != adjustTip()) m_c.adjust.setToolTip(adjustTip());
}

void TickTexts::showTitleDay(int16_t day) {
    if (day != m_shownTitleDay) {
        m_shownTitleDay = day;
        setIfChanged(m_window, titleText(day));
    }
    m_gameClock.setTessaryDay(day);
}

// The moongate: its rotation counts real days from the computer's date, without the offset.
void TickTexts::showGate(const platform::LocalDateTime& now, int16_t day, int16_t hour) {
    const int32_t gate = GetMoongateIndex(moongate::realDayCount(now.year, now.month, now.day), day, hour) - 1;
    if (gate != m_c.destinations.ListIndex()) m_c.destinations.setListIndex(gate);
    // The state's caption stays in the middle of the room the row keeps for the widest of them.
    m_row.keepGateStateCentred();
    // The label is given the selected name on every tick; one that already shows it does no work.
    m_c.destination.setCaption(gate >= 0 ? m_destinations[gate] : QString());
    // Like the arrows' tooltip, the moongate's two are kept current on every tick but assigned, and built, only
    // when the selection has moved.
    const auto selected = static_cast<int16_t>(m_c.destinations.ListIndex());
    if (selected != m_shownTipPosition) {
        m_shownTipPosition = selected;
        m_c.gateState.setToolTipText(GetMoongateTip(selected));
        m_c.destination.setToolTipText(m_c.gateState.ToolTipText());
    }
}

// The destination number (1..count) for a game day and hour; sets the state text. With an empty list there is no
// destination (0) and the state stays as it is.
int16_t TickTexts::GetMoongateIndex(int32_t realDay, int16_t day, int16_t hour) {
    const moongate::Gate gate = moongate::gateAt(realDay, day, hour, m_c.destinations.ListCount());
    if (gate.destination == 0) return 0;
    setIfChanged(m_c.gateState, moongate::stateText(gate.open));
    return gate.destination;
}

QString TickTexts::GetMoongateTip(int16_t position) const { return moongate::gateTip(m_destinations, position); }
