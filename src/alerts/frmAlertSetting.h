#pragma once
// The alerts' settings: which destinations are watched, how many minutes before the opening the notice comes,
// whether a second one comes at the opening, whether it may play a sound, and a test notice. Every change is in
// force at once and stored at once; the window says so when the file cannot take it.
#include "platform/widgets/Controls.h"
#include "platform/windowing/Form.h"
#include "platform/widgets/FormControls.h"
#include "platform/widgets/Inputs.h"

class QKeyEvent;
namespace alerts {
class AlertService;
}

class frmAlertSetting : public platform::Form {
  public:
    // owner is the window it stays above.
    frmAlertSetting(QWidget& owner, alerts::AlertService& alerts);

    // Fills the window from the choice in force.
    void Form_Load();
    // Ticks the destinations watched now, after a choice made here or in another window.
    void showWatched();

    void lstDestinations_ItemCheck(int32_t row);
    void updLead_Change();
    void chkAtOpening_Click();
    void chkSound_Click();
    void cmdTest_Click();
    void cmdClose_Click();

    platform::Label lblDestinations;
    platform::CheckListBox lstDestinations;
    platform::TextBlock lblNothing;
    platform::Label lblLead;
    platform::NumberBox updLead;
    platform::CheckBox chkAtOpening;
    platform::CheckBox chkSound;
    platform::CommandButton cmdTest;
    platform::CommandButton cmdClose;
    platform::TextBlock lblStatus;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // After a store: the window tells whether the choice reached the file.
    void stored(bool written);

    alerts::AlertService& m_alerts;
    bool m_loading = false;
};

// What the window says when the settings file could not take a choice.
QString unstoredChoiceText();
// What it says when the settings file lists no destination.
QString nothingToWatchText();
