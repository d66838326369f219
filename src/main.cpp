#include <QApplication>
#include <QIcon>

#include "strip/frmMain.h"
#include "common/modCommon.h"
#include "platform/AppInfo.h"
#include "platform/ClockSource.h"
#include "platform/Display.h"
#include "platform/Fonts.h"
#include "platform/Signals.h"
#include "platform/SingleInstance.h"

int main(int argc, char** argv) {
    // Before the application object: on a Wayland session the clock runs through the X server, if there is one.
    platform::PrepareDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::AppTitle());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/horaweld.png")));
    platform::InstallFontSubstitutes();

    const platform::SingleInstance instance;
    const platform::SystemClock clock;
    frmMain main(clock, GetAppPath(), [&instance] { return instance.PrevInstance(); });
    if (!main.Form_Load()) return 0;

    // A request to end the session or the process closes the window as the close box would, so the window's
    // place is stored.
    platform::CloseOnTermination(main);

    main.show();
    return QApplication::exec();
}
