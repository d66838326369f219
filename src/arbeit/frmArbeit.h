#pragma once
// The job monitor settings window: for each of the five towns a framed list of the game hours 6 to 18, each row
// the hour's shop codes with a check box for watching it. It reads the five job timetables when it loads and
// hands the ticks back to them when it closes.
#include <array>

#include "arbeit/clsArbeit.h"
#include "clock/GameClockView.h"
#include "platform/windowing/Form.h"
#include "platform/widgets/FormControls.h"

class frmArbeit : public platform::Form {
  public:
    // gameClock gives the game hour the window opens at.
    explicit frmArbeit(const GameClockView& gameClock);

    // Fills the window from the timetables.
    void Form_Load();

    platform::Frame fraTi;
    platform::CheckListBox lstTi;
    platform::Frame fraTu;
    platform::CheckListBox lstTu;
    platform::Frame fraDa;
    platform::CheckListBox lstDa;
    platform::Frame fraBa;
    platform::CheckListBox lstBa;
    platform::Frame fraIme;
    platform::CheckListBox lstIme;

  protected:
    // The window's Unload: the ticks are stored whoever closes it.
    void Form_QueryUnload() override;

  private:
    // The lists in region order 1 to kTownCount.
    std::array<platform::CheckListBox*, kTownCount> lists();

    const GameClockView& m_gameClock;
    bool m_unloaded = false;
};
