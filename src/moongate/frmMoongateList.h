#pragma once
// The moongate timetable: the next 40 openings of the gate, one row each with its opening, closing and
// destination, kept current by passes of a 100 ms timer while the window is open. A click on a destination
// highlights every row that leads there.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

#include "moongate/Schedule.h"
#include "platform/ClockSource.h"
#include "platform/Controls.h"
#include "platform/Form.h"

class frmMain;

class frmMoongateList : public platform::Form {
  public:
    // owner gives the game day and the clock offset; settingsFolder holds Horaweld.ini and ends with a separator.
    frmMoongateList(frmMain& owner, const platform::ClockSource& clock, QString settingsFolder);

    void Form_Load();
    // Fires once, 50 ms after the load, and starts the passes.
    void tmrOnceTimer_Timer();
    // One refresh pass.
    void tmrPassTimer_Timer();
    void lblMoongate_Click(int16_t index);

    // Element 0 of each array is the hidden design template; rows are 1 to 40.
    static constexpr size_t kElements = kTimetableRows + 1;
    std::array<std::unique_ptr<platform::Label>, kElements> lblOpen;
    std::array<std::unique_ptr<platform::Label>, kElements> lblFrom;
    std::array<std::unique_ptr<platform::Label>, kElements> lblClose;
    std::array<std::unique_ptr<platform::Label>, kElements> lblMoongate;
    platform::Timer tmrOnceTimer;
    platform::Timer tmrPassTimer;

  protected:
    void Form_QueryUnload() override;

  private:
    void ResetRowColors();
    void showRows();

    frmMain& m_owner;
    const platform::ClockSource& m_clock;
    QString m_settingsFolder;
    QStringList m_names;
    int32_t m_backColor = 0;
    int32_t m_foreColor = 0;
    bool m_stop = false;

    // Each row's gate, and what its labels were last formatted from.
    std::array<GateRow, kElements> m_rows{};
    std::array<GateRow, kElements> m_shown{};
    std::array<bool, kElements> m_shownAny{};
    bool m_shownFirstOpened = false;
    int64_t m_shownTitleSecond = -1;
    int32_t m_today = 0;
    int32_t m_d = 0;
    int64_t m_dateKey = -1;
};
