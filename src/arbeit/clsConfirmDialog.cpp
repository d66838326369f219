#include "arbeit/clsConfirmDialog.h"

#include <cmath>
#include <utility>

#include "common/modCommon.h"
#include "platform/AppInfo.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "platform/WindowPlace.h"

namespace {

void showButton(platform::CommandButton& button, const char* caption, const char* tag) {
    button.setCaption(QString::fromLatin1(caption));
    button.Tag = QString::fromLatin1(tag);
    button.setVisible(true);
}

void hideButton(platform::CommandButton& button) {
    button.setVisible(false);
    button.Tag.clear();
}

}  // namespace

clsConfirmDialog::clsConfirmDialog(QString settingsFolder)
    : m_settingsFolder(std::move(settingsFolder)), frmDialog(std::make_unique<frmConfirmDialog>(m_settingsFolder)) {
    platform::Randomize();
}

clsConfirmDialog::~clsConfirmDialog() {
    frmDialog.reset();
    if (!m_hasOwner || !frmOwner) return;
    frmOwner->setEnabled(true);
    if (frmOwner->isVisible()) {
        frmOwner->activateWindow();
        frmOwner->setFocus();
    }
}

void clsConfirmDialog::Show(QWidget& frmParent, const QString& strMessage, int32_t intButtonType,
                            const QString& strTitle) {
    frmConfirmDialog& dialog = *frmDialog;
    dialog.EnsureLoaded();
    dialog.lblMessage.setCaption(strMessage);

    switch (intButtonType) {
        case 0:
            SetButtonsOK();
            break;
        case 1:
            SetButtonsOKCancel();
            break;
        case 2:
            SetButtonsAbortRetryIgnore();
            break;
        case 3:
            SetButtonsYesNoCancel();
            break;
        case 4:
            SetButtonsYesNo();
            break;
        case 5:
            SetButtonsRetryCancel();
            break;
        default:
            break;  // the buttons keep what they show
    }

    dialog.setCaption(strTitle.isEmpty() ? platform::AppTitle() : strTitle);
    dialog.show();

    // Only one window is held disabled: one that a second Show replaces would otherwise never be enabled again.
    if (m_hasOwner && frmOwner && frmOwner != &frmParent) frmOwner->setEnabled(true);
    frmOwner = &frmParent;
    m_hasOwner = true;
    frmParent.setEnabled(false);

    int32_t top = 0;
    int32_t left = 0;
    {
        clsIniFile ini = settingsAccess(m_settingsFolder, QStringLiteral("Setting"));
        top = ini.GetInteger(QStringLiteral("ConfirmTop"), -1);
        left = ini.GetInteger(QStringLiteral("ConfirmLeft"), -1);
    }
    const platform::RECT frame = platform::GetWindowRect(dialog);
    const platform::RECT stored{left, top, left + (frame.right - frame.left), top + (frame.bottom - frame.top)};
    // A place on no screen (the screens changed since it was stored) would leave an unreachable dialog in front of
    // a disabled window.
    if ((top == -1 && left == -1) || !platform::OnSomeScreen(stored)) {
        top = platform::TwipsToPixelsY((platform::ScreenHeight() - dialog.Height()) / 2);
        left = platform::TwipsToPixelsX((platform::ScreenWidth() - dialog.Width()) / 2);
    }
    platform::SetWindowPos(dialog, platform::InsertAfter::HWND_TOPMOST, left, top);

    const int32_t pictures = dialog.imgNPC.Count();
    const auto number = static_cast<int32_t>(std::floor(pictures * static_cast<double>(platform::Rnd()) + 1));
    dialog.picNPC.setPicture(dialog.imgNPC.ListImages(number));
}

int16_t clsConfirmDialog::KeyCode() {
    frmDialog->EnsureLoaded();
    bool ok = false;
    const int32_t value = frmDialog->Tag.toInt(&ok);
    return ok ? static_cast<int16_t>(value) : int16_t{0};
}

void clsConfirmDialog::Visible(bool blnValue) {
    if (!frmDialog) return;
    frmDialog->EnsureLoaded();
    frmDialog->setVisible(blnValue);
}

void clsConfirmDialog::SetButtonsOK() {
    std::array<platform::CommandButton, 3>& b = frmDialog->cmdButton;
    hideButton(b[0]);
    hideButton(b[1]);
    showButton(b[2], "OK", "OK");
    b[2].setDefault(true);
}

void clsConfirmDialog::SetButtonsOKCancel() {
    std::array<platform::CommandButton, 3>& b = frmDialog->cmdButton;
    hideButton(b[0]);
    showButton(b[1], "OK", "OK");
    b[1].setDefault(true);
    showButton(b[2], "Cancel", "Cancel");
    b[2].setCancel(true);
}

void clsConfirmDialog::SetButtonsAbortRetryIgnore() {
    std::array<platform::CommandButton, 3>& b = frmDialog->cmdButton;
    showButton(b[0], "&Abort", "Abort");
    b[0].setDefault(true);
    showButton(b[1], "&Retry", "Retry");
    showButton(b[2], "&Ignore", "Ignore");
}

void clsConfirmDialog::SetButtonsYesNoCancel() {
    std::array<platform::CommandButton, 3>& b = frmDialog->cmdButton;
    showButton(b[0], "&Yes", "Yes");
    b[0].setDefault(true);
    showButton(b[1], "&No", "No");
    showButton(b[2], "Cancel", "Cancel");
    b[2].setCancel(true);
}

void clsConfirmDialog::SetButtonsYesNo() {
    std::array<platform::CommandButton, 3>& b = frmDialog->cmdButton;
    hideButton(b[0]);
    showButton(b[1], "&Yes", "Yes");
    b[1].setDefault(true);
    showButton(b[2], "&No", "No");
}

void clsConfirmDialog::SetButtonsRetryCancel() {
    std::array<platform::CommandButton, 3>& b = frmDialog->cmdButton;
    hideButton(b[0]);
    showButton(b[1], "&Retry", "Retry");
    b[1].setDefault(true);
    showButton(b[2], "Cancel", "Cancel");
    b[2].setCancel(true);
}
