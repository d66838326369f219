#pragma once
// The dialog that sets the game clock from the game time the player reads in the game. It shows the strip's game
// time as it runs, takes a typed hh:mm, and shows what the strip would then show and by how much the offset
// would change; OK sets the new offset on the running game clock.
#include <QString>

#include "clock/RunningClock.h"
#include "platform/system/ClockSource.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/FormControls.h"
#include "platform/widgets/TextBox.h"
#include "platform/windowing/Form.h"

class QKeyEvent;

class frmCalibrate : public platform::Form {
  public:
    // owner is the strip, which the dialog stays above; gameClock is the running game clock, whose offset the
    // dialog reads and sets (which stores it) and whose ticks keep it current; clock gives "now".
    frmCalibrate(QWidget* owner, RunningClock& gameClock, const platform::ClockSource& clock);

    void Form_Load();
    // Brings the shown game time, the preview and the change up to the present moment; it runs on each of the
    // strip's ticks, so the dialog wakes no more often than the strip does.
    void Refresh();
    void txtGameTime_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

    platform::Label lblNowCaption;
    platform::Label lblNow;
    platform::Label lblGameTimeCaption;
    platform::TextBox txtGameTime;
    platform::Label lblFormat;
    platform::Label lblPreviewCaption;
    platform::Label lblPreview;
    platform::Label lblChangeCaption;
    platform::Label lblChange;
    platform::TextBlock lblMessage;
    platform::CommandButton cmdOK;
    platform::CommandButton cmdCancel;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void layOutLabels();
    void layOutButtons();

    RunningClock& m_gameClock;
    const platform::ClockSource& m_clock;
};
