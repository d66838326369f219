// The Windows forms of the window calls and desktop services, on real windows of the Windows platform plugin.
// Under Wine these show that the calls are made and agree with each other and with Qt; what Wine does not draw
// (the invisible resize borders, virtual desktops, full-screen programs) only a Windows desktop can show.
#include <gtest/gtest.h>
#include <windows.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <functional>

#include "platform/desktop/LoginStart.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/Twips.h"
#include "platform/windowing/Form.h"
#include "platform/windowing/WindowSystem.h"

// From platform/windowing/WindowCalls.h, whose Windows-style constants windows.h defines as macros.
namespace platform {
void SetTransparentForInput(QWidget& window, bool transparent);
}

namespace {

HWND handle(const QWidget& window) { return reinterpret_cast<HWND>(window.winId()); }

LONG_PTR exStyle(const QWidget& window) { return ::GetWindowLongPtrW(handle(window), GWL_EXSTYLE); }

// Runs the message loop until done() holds, for at most five seconds.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 5000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        ::Sleep(5);
    }
    return true;
}

void showFramed(QWidget& window) {
    window.resize(300, 120);
    window.move(200, 150);
    window.show();
    ASSERT_TRUE(waitFor([&window] { return window.isVisible() && window.windowHandle()->isExposed(); }));
}

TEST(WinSingleInstance, TheSessionsMutexFindsTheFirstCopy) {
    {
        const platform::SingleInstance first;
        EXPECT_FALSE(first.PrevInstance());
        const platform::SingleInstance second;
        EXPECT_TRUE(second.PrevInstance());
    }
    // Both handles closed: the name is free again, as after a crash.
    EXPECT_FALSE(platform::SingleInstance().PrevInstance());
}

// A later copy's call: heard by the copy that answers, once a call; with nobody answering it reaches nobody. The
// folder gives the names of the tests' own, so no copy the user runs is called.
TEST(WinSingleInstance, ALaterCopysCallReachesTheFirst) {
    const QString folder = QDir::tempPath() + QStringLiteral("/horaweld-call-test-%1").arg(::GetCurrentProcessId());
    EXPECT_FALSE(platform::SingleInstance(folder).CallEarlier()) << "nobody answers yet";
    int calls = 0;
    {
        platform::SingleInstance first(folder);
        ASSERT_FALSE(first.PrevInstance());
        first.AnswerCalls([&calls] { ++calls; });
        ASSERT_TRUE(first.listener() && first.listener()->Listening());
        {
            const platform::SingleInstance second(folder);
            ASSERT_TRUE(second.PrevInstance());
            EXPECT_TRUE(second.CallEarlier());
        }
        EXPECT_TRUE(waitFor([&calls] { return calls == 1; }));
        // The lock holder does not call itself.
        EXPECT_FALSE(first.CallEarlier());
        EXPECT_EQ(calls, 1);
    }
    // The first copy gone, its names went with it.
    EXPECT_FALSE(platform::SingleInstance(folder).CallEarlier());
    QDir(folder).removeRecursively();
}

// Brought back from the taskbar's minimised state, in front.
TEST(WinWindowSystem, ActivationRestoresAMinimisedWindow) {
    QWidget window;
    showFramed(window);
    ::ShowWindow(handle(window), SW_MINIMIZE);
    ASSERT_TRUE(waitFor([&] { return ::IsIconic(handle(window)) != 0; }));
    EXPECT_TRUE(platform::RequestActivation(window));
    EXPECT_TRUE(waitFor([&] { return ::IsIconic(handle(window)) == 0; }));
}

// Writes to the registry of the user running the test: only where the run asks for it (under Wine, a prefix of the
// test's own).
TEST(WinLoginStart, TheRunValueComesAndGoes) {
    if (std::getenv("HORAWELD_TEST_WRITES_REGISTRY") == nullptr) GTEST_SKIP() << "HORAWELD_TEST_WRITES_REGISTRY unset";
    const QString parent = QStringLiteral("Software\\HoraweldTest%1").arg(::GetCurrentProcessId());
    const platform::LoginStart start =
        platform::LoginStartFor(parent + QStringLiteral("\\Run"), QStringLiteral("C:/Program Files/Horaweld/horaweld.exe"));
    EXPECT_FALSE(platform::LoginStartOn(start));
    EXPECT_TRUE(platform::SetLoginStart(start, true));
    wchar_t value[260] = {};
    DWORD size = sizeof(value);
    ASSERT_EQ(::RegGetValueW(HKEY_CURRENT_USER, reinterpret_cast<LPCWSTR>(start.runKey.utf16()), L"Horaweld",
                             RRF_RT_REG_SZ, nullptr, value, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(QString::fromWCharArray(value), QStringLiteral("\"C:\\Program Files\\Horaweld\\horaweld.exe\""));
    EXPECT_FALSE(platform::SetLoginStart(start, false));
    EXPECT_FALSE(platform::LoginStartOn(start));
    // Off again when already off: nothing to remove, no complaint.
    EXPECT_FALSE(platform::SetLoginStart(start, false));
    ::RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<LPCWSTR>(parent.utf16()));
}

TEST(WinWindowSystem, TheFrameReportedAgreesWithItsExtents) {
    QWidget window;
    showFramed(window);
    platform::RECT frame{};
    platform::FrameExtents extents{};
    ASSERT_TRUE(platform::QueryFrameRect(window, frame));
    ASSERT_TRUE(platform::QueryFrameExtents(window, extents));
    const QRect client = window.geometry();
    // Rounding to device-independent pixels may part them by one.
    EXPECT_NEAR(frame.left, client.left() - extents.left, 1);
    EXPECT_NEAR(frame.top, client.top() - extents.top, 1);
    EXPECT_NEAR(frame.right, client.left() + client.width() + extents.right, 1);
    EXPECT_NEAR(frame.bottom, client.top() + client.height() + extents.bottom, 1);
    EXPECT_GT(extents.top, 0);  // a caption
}

// Qt moves its own frame, which on Windows 10 and 11 holds the invisible borders and under Wine falls short of
// the frame drawn: either way the frame reported must land where it is asked.
TEST(WinWindowSystem, AFormMovesItsReportedFrameWhereItIsAsked) {
    platform::Form form;
    form.resize(300, 120);
    form.show();
    ASSERT_TRUE(waitFor([&form] { return form.windowHandle()->isExposed(); }));
    form.Move(platform::PixelsToTwipsX(240), platform::PixelsToTwipsY(180));
    ASSERT_TRUE(waitFor([&form] { return form.ReportedFrame().left == platform::PixelsToTwipsX(240); }));
    EXPECT_EQ(form.ReportedFrame().top, platform::PixelsToTwipsY(180));
}

TEST(WinWindowSystem, TopmostBandToolWindowAndOwner) {
    QWidget owner;
    showFramed(owner);
    QWidget window;
    ASSERT_TRUE(platform::SetSkipStates(window, true, true));
    showFramed(window);
    EXPECT_NE(exStyle(window) & WS_EX_TOOLWINDOW, 0);
    const WId before = window.winId();

    ASSERT_TRUE(platform::SetAboveState(window, true));
    EXPECT_NE(exStyle(window) & WS_EX_TOPMOST, 0);
    ASSERT_TRUE(platform::SetAboveState(window, false));
    EXPECT_EQ(exStyle(window) & WS_EX_TOPMOST, 0);
    // In place: the same native window, still shown.
    EXPECT_EQ(window.winId(), before);
    EXPECT_TRUE(::IsWindowVisible(handle(window)));

    ASSERT_TRUE(platform::SetOwnerWindow(window, owner));
    EXPECT_EQ(::GetWindow(handle(window), GW_OWNER), handle(owner));
    EXPECT_FALSE(platform::SetOwnerWindow(window, window));
}

// The strip's see-through: an opacity on a layered window, and a window that lets the mouse through (layered and
// transparent to hit-testing) taken in place, still topmost.
TEST(WinWindowSystem, OpacityAndClickThroughInPlace) {
    EXPECT_TRUE(platform::WindowOpacityShows());
    platform::Form form;
    showFramed(form);
    ASSERT_TRUE(platform::SetAboveState(form, true));
    const WId before = form.winId();
    form.setWindowOpacity(0.7);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_NE(exStyle(form) & WS_EX_LAYERED, 0);
    ASSERT_TRUE(::GetLayeredWindowAttributes(handle(form), nullptr, &alpha, &flags));
    EXPECT_NE(flags & LWA_ALPHA, 0U);
    EXPECT_NEAR(alpha, 178, 1);

    platform::SetTransparentForInput(form, true);
    EXPECT_NE(exStyle(form) & WS_EX_TRANSPARENT, 0);
    EXPECT_NE(exStyle(form) & WS_EX_LAYERED, 0);
    EXPECT_EQ(form.winId(), before);
    EXPECT_TRUE(::IsWindowVisible(handle(form)));
    EXPECT_NE(exStyle(form) & WS_EX_TOPMOST, 0);
    ASSERT_TRUE(::GetLayeredWindowAttributes(handle(form), nullptr, &alpha, &flags));
    EXPECT_NEAR(alpha, 178, 1) << "the opacity outlives the change of style";

    platform::SetTransparentForInput(form, false);
    EXPECT_EQ(exStyle(form) & WS_EX_TRANSPARENT, 0);
    EXPECT_TRUE(::IsWindowVisible(handle(form)));
    EXPECT_NE(exStyle(form) & WS_EX_TOPMOST, 0);
}

TEST(WinWindowSystem, EveryScreensWorkAreaLiesOnTheScreen) {
    ASSERT_FALSE(QGuiApplication::screens().isEmpty());
    for (const QScreen* screen : QGuiApplication::screens()) {
        platform::RECT area{};
        ASSERT_TRUE(platform::QueryScreenWorkArea(*screen, area)) << screen->name().toStdString();
        const QRect whole = screen->geometry();
        EXPECT_GE(area.left, whole.left());
        EXPECT_GE(area.top, whole.top());
        EXPECT_LE(area.right, whole.left() + whole.width());
        EXPECT_LE(area.bottom, whole.top() + whole.height());
        EXPECT_GT(area.right, area.left);
        EXPECT_GT(area.bottom, area.top);
    }
}

TEST(WinWindowSystem, AMinimisedWindowIsConcealedUntilRestored) {
    QWidget window;
    showFramed(window);
    int reports = 0;
    bool concealed = false;
    const auto watch = platform::WatchConcealment(window, [&](bool now) {
        ++reports;
        concealed = now;
    });
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(reports, 0);  // in sight: nothing to tell
    ::ShowWindow(handle(window), SW_MINIMIZE);
    EXPECT_TRUE(waitFor([&] { return concealed; }));
    ::ShowWindow(handle(window), SW_RESTORE);
    EXPECT_TRUE(waitFor([&] { return !concealed; }));
    EXPECT_EQ(reports, 2);
}

// Windows has the faces the windows are drawn in; where one is missing (Wine has no MS UI GOTHIC) the stand-ins
// that the Linux build uses are looked for among the fonts the system lends (Wine lends the host's).
TEST(WinFonts, EveryFaceOfTheWindowsIsThereOrStoodInFor) {
    platform::InstallFontSubstitutes();
    for (const char* face : {"Tahoma", "MS UI GOTHIC"}) {
        const QString name = QString::fromUtf8(face);
        const QStringList substitutes = QFont::substitutes(name);
        std::fprintf(stderr, "%s: %s, stand-ins: %s, drawn in: %s\n", face,
                     QFontDatabase::hasFamily(name) ? "present" : "missing",
                     qPrintable(substitutes.join(QStringLiteral(", "))), qPrintable(QFontInfo(QFont(name)).family()));
        EXPECT_TRUE(QFontDatabase::hasFamily(name) || !substitutes.isEmpty()) << face;
    }
    // The windows' own font is a face of those, never whatever face Windows would give an unknown name (under Wine
    // a serif one).
    const QString windowFace = QFontInfo(platform::WindowFont()).family();
    const QStringList tahoma = QStringList{QStringLiteral("Tahoma")} + QFont::substitutes(QStringLiteral("Tahoma"));
    EXPECT_TRUE(tahoma.contains(windowFace, Qt::CaseInsensitive)) << windowFace.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
