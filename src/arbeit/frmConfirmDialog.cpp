/*
 * Turns a press on one of up to three buttons into a number that clsConfirmDialog::KeyCode reads
 * from the window's Tag. The constructor loads the pictures and connects the buttons, ensureLoaded
 * resets Tag to "-1", and cmdButton_Click writes the answer and stores the window's place, which
 * clsConfirmDialog::Show reads for the next dialog. A press does not close the window; that is
 * left to the owning object.
 */
#include "arbeit/frmConfirmDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <array>
#include <utility>

#include "common/Numeric.h"
#include "common/modCommon.h"
#include "platform/windowing/Screen.h"

namespace {

constexpr int32_t kPictures = 50;

// The names are matched against the buttons' tags, not their captions, which may carry an "&". The
// numbers equal the system message box results.
constexpr std::pair<const char*, int16_t> kResults[] = {
    {"OK", 1}, {"Cancel", 2}, {"Abort", 3}, {"Retry", 4}, {"Ignore", 5}, {"Yes", 6}, {"No", 7},
};

}  // namespace

frmConfirmDialog::frmConfirmDialog(QString settingsFolder)
    : picNPC(this),
      lblMessage(this),
      cmdButton{platform::CommandButton(this), platform::CommandButton(this), platform::CommandButton(this)},
      m_settingsFolder(std::move(settingsFolder)) {
    // No control box: neither a close box nor a system menu. Always above the other windows.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setCaption(QStringLiteral("Form1"));
    setObjectName(QStringLiteral("frmConfirmDialog"));

    for (int32_t number = 1; number <= kPictures; ++number) {
        // Numbers are padded to two digits, so 7 loads npc07.png.
        imgNPC.Add(QPixmap(QStringLiteral(":/npc/npc%1.png").arg(number, 2, 10, QLatin1Char('0'))));
    }
    picNPC.Move(60, 60, 1200, 1200);
    lblMessage.Move(1380, 120, 3855, 1095);
    lblMessage.setCentred(true);
    lblMessage.setCaption(QStringLiteral("lblMessage"));

    // Lefts are 1080 twips apart and the buttons 1095 wide, so neighbours overlap by 15 twips.
    const std::array<float, 3> lefts = {2040, 3120, 4200};
    for (size_t i = 0; i < cmdButton.size(); ++i) {
        cmdButton[i].Move(lefts[i], 1380, 1095, 375);
        cmdButton[i].setCaption(QStringLiteral("cmdButton%1").arg(i + 1));
        // Captured by value, so each handler keeps its own button's index after the loop ends.
        const auto index = static_cast<int16_t>(i);
        connect(&cmdButton[i], &QPushButton::clicked, this, [this, index] { cmdButton_Click(index); });
    }
    cmdButton[0].setDefault(true);

    // The design size is that of the client area; the frame comes on top of it.
    setFixedSize(platform::TwipsToPixelsX(5355), platform::TwipsToPixelsY(1830));
}

// Later calls change nothing; running Form_Load again would overwrite an answer with "-1".
void frmConfirmDialog::ensureLoaded() {
    if (m_loaded) return;
    m_loaded = true;
    Form_Load();
}

void frmConfirmDialog::Form_Load() {
    setCaption(QStringLiteral("Confirm"));
    Tag = QStringLiteral("-1");
}

int16_t frmConfirmDialog::GetButtonResult(const QString& tag) {
    for (const auto& [name, result] : kResults) {
        // The comparison is exact and case-sensitive; the emptied tag of a hidden button matches
        // nothing and gives 0.
        if (tag == QLatin1String(name)) return result;
    }
    return 0;
}

void frmConfirmDialog::cmdButton_Click(int16_t Index) {
    // The first press is final: with all buttons disabled, a second cannot replace the answer.
    for (platform::CommandButton& button : cmdButton) button.setEnabled(false);
    Tag = QString::number(GetButtonResult(cmdButton[static_cast<size_t>(Index)].Tag));

    clsIniFile ini = settingsAccess(m_settingsFolder, QStringLiteral("Setting"));
    // Stored in pixels, because Show passes the values to SetWindowPos without converting them
    // from twips.
    ini.SetString(QStringLiteral("ConfirmTop"), singleToText(platform::TwipsToPixelsUnroundedY(Top())));
    ini.SetString(QStringLiteral("ConfirmLeft"), singleToText(platform::TwipsToPixelsUnroundedX(Left())));
}

void frmConfirmDialog::keyPressEvent(QKeyEvent* event) {
    if (platform::PressButtonForKey(*this, *event)) {
        event->accept();
        return;
    }
    platform::Form::keyPressEvent(event);
}

void frmConfirmDialog::closeEvent(QCloseEvent* event) {
    // Spontaneous events come from the window system, such as Alt+F4, and are refused; a close()
    // call from the program gets through.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    event->accept();
}
