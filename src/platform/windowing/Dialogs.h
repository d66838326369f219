#pragma once
// The program's dialogs: the common colour dialog (modal over its owner, with its custom-colour part shown) and
// the critical-error message box.
#include <QString>
#include <QWidget>
#include <cstdint>

namespace platform {

// Flags of the colour dialog.
constexpr int32_t cdlCCRGBInit = 1;   // start from Color
constexpr int32_t cdlCCFullOpen = 2;  // open with the custom-colour part shown

class CommonDialog {
  public:
    explicit CommonDialog(QWidget* owner) : m_owner(owner) {}

    int32_t Flags = 0;
    // The dialog's title; empty: the toolkit's.
    QString DialogTitle;
    // The colour chosen, as an RGB colour value (red in the low byte). With cdlCCRGBInit the dialog starts from it;
    // a system colour reference starts it from the colour the desktop shows for it.
    int32_t Color = 0;

    // Shows the colour dialog and returns when it closes: true when the user chose a colour (then in Color),
    // false when the dialog was cancelled (Color unchanged). The message loop keeps running meanwhile.
    bool ShowColor();

  private:
    QWidget* m_owner;
};

// A message box with the critical-error icon and the program's title; returns when the user has closed it.
void ShowCriticalMessage(const QString& text);

}  // namespace platform
