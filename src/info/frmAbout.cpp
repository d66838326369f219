/*
 * Builds a small dialog of fixed size and closes it by a single path. The constructor places the
 * controls and wires the button; Form_Load then fills in the title and credits and centres the
 * window, so without that call both texts are missing. A mouse click and the handled keys all end
 * in cmdOK_Click.
 */
#include "info/frmAbout.h"

#include <QIcon>
#include <QKeyEvent>

#include "common/modCommon.h"
#include "info/InfoTexts.h"
#include "platform/system/AppInfo.h"
#include "platform/windowing/Screen.h"

frmAbout::frmAbout(QWidget* owner) : picIcon(this), lblTitle(this), lblDescription(this), cmdOK(this) {
    // A fixed dialog frame without minimise and maximise boxes, not in the taskbar.
    setParent(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint);
    setShowInTaskbar(false);
    setObjectName(QStringLiteral("frmAbout"));
    // The design size is that of the inside of the window: the OK button reaches down to 2070.
    setFixedSize(platform::TwipsToPixelsX(4170), platform::TwipsToPixelsY(2175));

    picIcon.Move(120, 120, 540, 540);
    picIcon.setAutoSize(true);
    // The icon at the size a window icon has.
    picIcon.setPicture(platform::ProgramIcon().pixmap(32, 32));
    lblTitle.Move(810, 120, 3225, 480);
    lblTitle.setForeColor(COLOR_WINDOWTEXT);
    lblDescription.Move(840, 660, 2715, 915);
    // Lines break only at the CR LF that creditText puts between them, whatever the font's width.
    lblDescription.setWordWrap(false);
    lblDescription.setCentred(true);
    cmdOK.setCaption(QStringLiteral("OK"));
    // The button ends at 2685 + 1380 = 4065 across and 2070 down, leaving 105 twips free on the
    // right and below.
    cmdOK.Move(2685, 1725, 1380, 345);
    cmdOK.setDefault(true);
    connect(&cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void frmAbout::Form_Load() {
    setCaption(QStringLiteral("Version info. of Horaweld"));
    lblTitle.setFontName(QStringLiteral("Tahoma"));
    lblTitle.setFontSize(16);
    lblTitle.setCaption(versionCaption(platform::AppTitle(), platform::AppVersionNumbers()));
    lblDescription.setFontName(QStringLiteral("Tahoma"));
    lblDescription.setCaption(creditText());
    setLeft((platform::ScreenWidth() - Width()) / 2);
    setTop((platform::ScreenHeight() - Height()) / 2);
}

void frmAbout::cmdOK_Click() { close(); }

void frmAbout::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            // click() emits the same clicked signal as the mouse, so the keys need no closing code
            // of their own.
            cmdOK.click();
            return;
        default:
            platform::Form::keyPressEvent(event);
    }
}
