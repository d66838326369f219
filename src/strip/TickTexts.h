#pragma once
// What a tick of the strip shows: the real date, the title's game day, the game time, the moongate and the
// shadows' direction. Formatting is the costly part of a tick, so each text is built only when what it shows has
// moved on, and assigned only when it differs from what is shown.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "clock/RunningClock.h"
#include "platform/system/ClockSource.h"
#include "platform/widgets/Controls.h"
#include "platform/windowing/Form.h"
#include "strip/StripRow.h"

class TickTexts {
  public:
    // window carries the title; the labels and the hidden destination list are the strip's; row keeps the gate's
    // state centred; gameClock hears the game day of every tick; folder holds Horaweld.ini.
    TickTexts(platform::Form& window, const StripControls& controls, StripRow& row, RunningClock& gameClock,
              QString folder);

    // Fills the destination list from the settings file, with nothing selected.
    void loadMoongateList();
    // The real date, when the real second has moved on.
    void showRealDate(const platform::LocalDateTime& now);
    // The game clock's texts: the title, the game time, the moongate and the direction.
    void showGameClock(const platform::LocalDateTime& now);
    // The arrows' tooltip, given on every tick but assigned only when it differs.
    void showAdjustTip();
    // The title alone, and the game day the other windows read, as a strip nobody sees keeps them.
    void showTitleDay(int16_t day);
    // The destinations' names, as the settings file lists them for the strip.
    const QStringList& destinations() const { return m_destinations; }
    // Whether a tick has shown the title yet.
    bool titleShown() const { return m_shownTitleDay >= 0; }

  private:
    void showGate(const platform::LocalDateTime& now, int16_t day, int16_t hour);
    int16_t GetMoongateIndex(int32_t realDay, int16_t day, int16_t hour);
    QString GetMoongateTip(int16_t position) const;

    platform::Form& m_window;
    StripControls m_c;
    StripRow& m_row;
    RunningClock& m_gameClock;
    QString m_settingsFolder;
    // The names the destination list holds, for the tooltips.
    QStringList m_destinations;
    // What the labels were last formatted from.
    int64_t m_shownRealSecond = -1;
    int16_t m_shownTitleDay = -1;
    int32_t m_shownGameMinute = -1;
    int16_t m_shownSector = -1;
    int16_t m_shownTipPosition = -1;
};
