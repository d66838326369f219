#pragma once
// The confirmation dialog's window: a character picture, the message and up to three buttons. Its Tag holds the
// answer: "-1" until a button is pressed, then the pressed button's result code. Only clsConfirmDialog creates it,
// and nothing in the program creates that (see there).
#include <QString>
#include <array>
#include <cstdint>

#include "platform/windowing/Form.h"
#include "platform/widgets/FormControls.h"

class frmConfirmDialog : public platform::Form {
  public:
    // settingsFolder holds Horaweld.ini and ends with a separator.
    explicit frmConfirmDialog(QString settingsFolder);

    // Runs the Load once, when the window is first used.
    void ensureLoaded();
    bool loaded() const { return m_loaded; }

    platform::ImageList imgNPC;
    platform::PictureBox picNPC;
    platform::TextBlock lblMessage;
    std::array<platform::CommandButton, 3> cmdButton;
    QString Tag;

    void cmdButton_Click(int16_t Index);

    // The result code of an answer's name: "OK" 1 .. "No" 7, anything else 0.
    static int16_t GetButtonResult(const QString& tag);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The dialog has no close box: only the program closes it.
    void closeEvent(QCloseEvent* event) override;

  private:
    void Form_Load();

    QString m_settingsFolder;
    bool m_loaded = false;
};
