#pragma once
// The moongate timetable: the next 40 openings of the gate, one row each with its opening, closing and
// destination, kept current while the window is open by passes that come with every tick of the strip's game
// clock and, between ticks, when row 1 turns by itself at game 06:00 and 18:00. A click on a destination
// highlights every row that leads there.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

#include "clock/GameClockView.h"
#include "moongate/Schedule.h"
#include "platform/ClockSource.h"
#include "platform/Controls.h"
#include "platform/Form.h"

class frmMoongateList : public platform::Form {
  public:
    // owner is the window it stays above and goes with; gameClock gives the game day and the clock offset and
    // brings a pass with each of its ticks; settingsFolder holds Horaweld.ini and ends with a separator.
    frmMoongateList(QWidget& owner, const GameClockView& gameClock, const platform::ClockSource& clock,
                    QString settingsFolder);

    void Form_Load();
    // Fires once, 50 ms after the load, runs the first pass and starts the pass timer.
    void tmrOnceTimer_Timer();
    // One refresh pass: the title and the 40 rows for the present moment.
    void tmrPassTimer_Timer();
    void lblMoongate_Click(int16_t index);

    // Element 0 of each array is the hidden design template; rows are 1 to 40.
    static constexpr size_t kElements = moongate::kTimetableRows + 1;
    using LabelColumn = std::array<std::unique_ptr<platform::Label>, kElements>;
    LabelColumn lblOpen;
    LabelColumn lblFrom;
    LabelColumn lblClose;
    LabelColumn lblMoongate;
    platform::Timer tmrOnceTimer;
    // Between the strip's ticks it sleeps until row 1 next turns by itself.
    platform::Timer tmrPassTimer;

  protected:
    void Form_QueryUnload() override;

  private:
    // The four label arrays, left to right.
    std::array<LabelColumn*, 4> columns();
    void ResetRowColors();
    void showRows();

    const GameClockView& m_gameClock;
    const platform::ClockSource& m_clock;
    QString m_settingsFolder;
    QStringList m_names;
    int32_t m_backColor = 0;
    int32_t m_foreColor = 0;
    bool m_stop = false;

    // Each row's gate, and what its labels were last formatted from.
    std::array<moongate::GateRow, kElements> m_rows{};
    std::array<moongate::GateRow, kElements> m_shown{};
    std::array<bool, kElements> m_shownAny{};
    bool m_shownFirstOpened = false;
    int64_t m_shownTitleSecond = -1;
    int32_t m_today = 0;
    int32_t m_d = 0;
    int64_t m_dateKey = -1;
};
