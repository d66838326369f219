#pragma once
// The version window: the program's icon, its title with the version number and four lines of credits.
#include "platform/widgets/Controls.h"
#include "platform/windowing/Form.h"
#include "platform/widgets/FormControls.h"

class frmAbout : public platform::Form {
  public:
    // owner is the main window, or none.
    explicit frmAbout(QWidget* owner);

    void Form_Load();
    void cmdOK_Click();

    platform::PictureBox picIcon;
    platform::Label lblTitle;
    platform::TextBlock lblDescription;
    platform::CommandButton cmdOK;

  protected:
    // OK is both the default and the cancel button: Enter and Esc press it.
    void keyPressEvent(QKeyEvent* event) override;
};
