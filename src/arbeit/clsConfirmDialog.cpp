#include "arbeit/clsConfirmDialog.h"

#include <array>
#include <cmath>
#include <utility>

#include "common/modCommon.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Random.h"
#include "platform/windowing/Screen.h"
#include "platform/windowing/WindowPlace.h"

namespace {

// What one button of a set shows; a button without a caption is hidden and its tag emptied.
struct ButtonFace {
    const char* caption;
    const char* tag;
    enum Mark : uint8_t { None, Default, Cancel } mark;
};

using ButtonSet = std::array<ButtonFace, 3>;

constexpr ButtonFace kHidden{nullptr, nullptr, ButtonFace::None};

constexpr ButtonFace kOK{"OK", "OK", ButtonFace::Default};
constexpr ButtonFace kCancel{"Cancel", "Cancel", ButtonFace::Cancel};

// One row per button type, numbered as the system message box numbers them; the visible buttons stand at the right
// end of the row. A set only ever adds a default or cancel mark, it never clears one.
constexpr std::array<ButtonSet, 6> kButtonSets = {
    ButtonSet{{kHidden, kHidden, kOK}},  // 0 OK
    ButtonSet{{kHidden, kOK, kCancel}},  // 1 OK, Cancel
    ButtonSet{{{"&Abort", "Abort", ButtonFace::Default},
               {"&Retry", "Retry", ButtonFace::None},
               {"&Ignore", "Ignore", ButtonFace::None}}},  // 2 Abort, Retry, Ignore
    ButtonSet{{{"&Yes", "Yes", ButtonFace::Default}, {"&No", "No", ButtonFace::None}, kCancel}},  // 3 Yes, No, Cancel
    ButtonSet{{kHidden, {"&Yes", "Yes", ButtonFace::Default}, {"&No", "No", ButtonFace::None}}},  // 4 Yes, No
    ButtonSet{{kHidden, {"&Retry", "Retry", ButtonFace::Default}, kCancel}},                       // 5 Retry, Cancel
};

void applyButtonSet(std::array<platform::CommandButton, 3>& buttons, const ButtonSet& set) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        platform::CommandButton& button = buttons[i];
        const ButtonFace& face = set[i];
        if (face.caption == nullptr) {
            button.setVisible(false);
            button.Tag.clear();
            continue;
        }
        button.setCaption(QString::fromLatin1(face.caption));
        button.Tag = QString::fromLatin1(face.tag);
        button.setVisible(true);
        if (face.mark == ButtonFace::Default) button.setDefault(true);
        if (face.mark == ButtonFace::Cancel) button.setCancel(true);
    }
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
    dialog.ensureLoaded();
    dialog.lblMessage.setCaption(strMessage);

    // A type outside the table leaves the buttons as they are.
    if (intButtonType >= 0 && intButtonType < static_cast<int32_t>(kButtonSets.size())) {
        applyButtonSet(dialog.cmdButton, kButtonSets[static_cast<size_t>(intButtonType)]);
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
    frmDialog->ensureLoaded();
    bool ok = false;
    const int32_t value = frmDialog->Tag.toInt(&ok);
    return ok ? static_cast<int16_t>(value) : int16_t{0};
}

void clsConfirmDialog::Visible(bool blnValue) {
    if (!frmDialog) return;
    frmDialog->ensureLoaded();
    frmDialog->setVisible(blnValue);
}
