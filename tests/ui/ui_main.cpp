#include <gtest/gtest.h>

#include <QApplication>

#include "platform/widgets/Fonts.h"

// The windows are tested on Qt's offscreen platform unless the caller picks another (-platform or
// QT_QPA_PLATFORM), with the program's font substitutes.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // No notice of a test reaches the desktop of the person running it: there is no session bus to reach.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/horaweld-tests-have-no-session-bus");
    QApplication app(argc, argv);
    platform::InstallFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
