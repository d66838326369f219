// The strip's tray and countdown commands: their place in the menu, their [View] keys, the countdown's field in
// the row and the tray icon's tooltip. The icon itself needs a desktop with a notification area: the end-to-end
// test (tests/e2e/e2e_tray.sh) shows it under a tray host; Qt's offscreen platform has none.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSystemTrayIcon>
#include <memory>

#include "strip/frmMain.h"
#include "support/FakeDesktop.h"
#include "support/FileBytes.h"
#include "support/SettingsFolderTest.h"

namespace {

constexpr float kTwips = 15.0F;  // twips per pixel on the offscreen screen

class StripView : public SettingsFolderTest {
  protected:
    QByteArray ini() const { return readFileBytes(iniPath()); }

    frmMain& start() {
        window = std::make_unique<frmMain>(
            clock, folder, [] { return false; }, desktop);
        EXPECT_TRUE(window->Form_Load());
        window->show();
        QApplication::processEvents();
        window->tmrTimer_Timer();
        return *window;
    }

    FakeDesktop desktop;
    // 2026-12-21 00:20:00, game day 1 at 13:20: its gate opens at 00:27:00 and shuts at 00:45:00.
    platform::FixedClock clock{2026, 12, 21, 1200.0};
    std::unique_ptr<frmMain> window;
};

TEST_F(StripView, TheCommandsFollowTheLoginItemAndStartOffWithoutWritingAnything) {
    frmMain& w = start();
    const QList<QAction*> actions = w.mnuPopup.actions();
    const qsizetype login = actions.indexOf(w.mnuPopupLoginStart.action());
    ASSERT_GE(login, 0);
    ASSERT_GT(actions.size(), login + 3);
    EXPECT_EQ(actions[login + 1], w.mnuPopupTray.action());
    EXPECT_EQ(actions[login + 2], w.mnuPopupCountdown.action());
    EXPECT_EQ(actions[login + 3], w.seeThrough().mnuPopupOpacity.action()) << "the see-through commands follow";
    EXPECT_EQ(w.mnuPopupTray.Caption(), QStringLiteral("タスクトレイに表示する(&Y)"));
    EXPECT_EQ(w.mnuPopupCountdown.Caption(), QStringLiteral("残り時間を表示する(&R)"));
    EXPECT_TRUE(w.mnuPopupTray.action()->isCheckable());
    EXPECT_TRUE(w.mnuPopupCountdown.action()->isCheckable());
    EXPECT_FALSE(w.mnuPopupTray.Checked());
    EXPECT_FALSE(w.mnuPopupCountdown.Checked());
    EXPECT_TRUE(w.lblCountdown.isHidden());
    EXPECT_FALSE(w.tray().iconShown());
    EXPECT_FALSE(QFile::exists(iniPath()));
}

// Qt's offscreen platform has no notification area: the command says so and cannot be chosen, but a stored tick
// still shows, and can be taken away.
TEST_F(StripView, WithoutANotificationAreaTheTrayCommandIsDisabledAndSaysWhy) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    frmMain& w = start();
    emit w.mnuPopup.aboutToShow();
    EXPECT_FALSE(w.mnuPopupTray.Enabled());
    EXPECT_EQ(w.mnuPopupTray.action()->toolTip(), StripTray::unavailableTip());
    EXPECT_TRUE(w.mnuPopup.toolTipsVisible());
    EXPECT_TRUE(w.mnuPopupCountdown.Enabled());
    window.reset();

    writeFileBytes(iniPath(), "[View]\r\nTray=1\r\n");
    frmMain& stored = start();
    EXPECT_TRUE(stored.mnuPopupTray.Checked());
    EXPECT_TRUE(stored.mnuPopupTray.Enabled());
    EXPECT_FALSE(stored.tray().iconShown());
    stored.mnuPopupTray.action()->trigger();
    EXPECT_FALSE(stored.mnuPopupTray.Checked());
    EXPECT_EQ(ini(), QByteArray("[View]\r\nTray=0\r\n"));
    emit stored.mnuPopup.aboutToShow();
    EXPECT_FALSE(stored.mnuPopupTray.Enabled());
    // A strip closed without the icon ends the program as it always did.
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
}

TEST_F(StripView, TheCountdownRoundTripsThroughViewAndComesBackAtStart) {
    writeFileBytes(iniPath(), "[Setting]\r\nTop=3000\r\n");
    frmMain& w = start();
    const float width = w.Width();
    const float destinationEnd = w.lblMoongate.Left() + w.lblMoongate.Width();

    w.mnuPopupCountdown.action()->trigger();
    EXPECT_TRUE(w.mnuPopupCountdown.Checked());
    EXPECT_EQ(ini(), QByteArray("[Setting]\r\nTop=3000\r\n[View]\r\nCountdown=1\r\n"));
    EXPECT_FALSE(w.lblCountdown.isHidden());
    w.tmrTimer_Timer();
    EXPECT_EQ(w.lblCountdown.Caption(), QStringLiteral("開門まで 07:00"));
    EXPECT_GT(w.lblCountdown.Left(), destinationEnd);
    EXPECT_NEAR(w.Width(), w.lblCountdown.Left() + w.lblCountdown.Width() + 120.0F + (width - destinationEnd - 120.0F),
                kTwips);
    EXPECT_GT(w.Width(), width);
    const float wide = w.Width();
    w.close();
    window.reset();

    frmMain& again = start();
    EXPECT_TRUE(again.mnuPopupCountdown.Checked());
    EXPECT_FALSE(again.lblCountdown.isHidden());
    EXPECT_FLOAT_EQ(again.Width(), wide);
    again.mnuPopupCountdown.action()->trigger();
    EXPECT_FALSE(again.mnuPopupCountdown.Checked());
    EXPECT_TRUE(again.lblCountdown.isHidden());
    EXPECT_FLOAT_EQ(again.Width(), width);
    EXPECT_TRUE(ini().endsWith("[View]\r\nCountdown=0\r\n"));
}

// A value written by hand that is neither 0 nor 1 reads as off, and the file stays as it was until the command is
// chosen.
TEST_F(StripView, HandEditedValuesReadAsOffAndStayInTheFile) {
    for (const char* value : {"yes", "2", " 1x", "", "-1", "on"}) {
        SCOPED_TRACE(value);
        const QByteArray file = QByteArray("[View]\r\nTray=") + value + "\r\nCountdown=" + value + "\r\n";
        writeFileBytes(iniPath(), file);
        frmMain& w = start();
        emit w.mnuPopup.aboutToShow();
        w.tmrTimer_Timer();
        EXPECT_FALSE(w.mnuPopupTray.Checked());
        EXPECT_FALSE(w.mnuPopupCountdown.Checked());
        EXPECT_TRUE(w.lblCountdown.isHidden());
        EXPECT_EQ(ini(), file);
        // Chosen, the command turns it on and writes its own value in place of the hand-written one.
        w.mnuPopupCountdown.action()->trigger();
        EXPECT_TRUE(w.mnuPopupCountdown.Checked());
        EXPECT_TRUE(ini().contains("\r\nCountdown=1\r\n"));
        EXPECT_TRUE(ini().contains(QByteArray("Tray=") + value + "\r\n"));
        window.reset();
    }
}

// The field shows what the gate's state beside it shows, on the strip's own ticks.
TEST_F(StripView, TheFieldAgreesWithTheGatesStateOnEveryTick) {
    writeFileBytes(iniPath(), "[View]\r\nCountdown=1\r\n[MoonGate]\r\n1=P1\r\n2=P2\r\n");
    frmMain& w = start();
    struct Case {
        double seconds;
        const char* state;
        const char* countdown;
    };
    const Case cases[] = {
        {1619.0, "次は...", "開門まで 00:01"},
        {1620.0, "開門中", "閉門まで 18:00"},
        {2699.5, "開門中", "閉門まで 00:01"},
        {2700.0, "次は...", "開門まで 18:00"},
    };
    for (const Case& c : cases) {
        clock.set(2026, 12, 21, c.seconds);
        w.tmrTimer_Timer();
        EXPECT_EQ(w.lblMoonGateLabel.Caption(), QString::fromUtf8(c.state)) << c.seconds;
        EXPECT_EQ(w.lblCountdown.Caption(), QString::fromUtf8(c.countdown)) << c.seconds;
    }
}

// The field comes and goes without pulling a strip off the right edge it is snapped to.
TEST_F(StripView, AStripOnTheRightEdgeStaysThereAsTheFieldComesAndGoes) {
    constexpr float W = 19200;
    writeFileBytes(iniPath(), "[Setting]\r\nTop=6000\r\nLeft=3000\r\n");
    frmMain& w = start();
    w.setLeft(W - w.Width());
    w.tmrTimer_Timer();
    const float top = w.Top();
    for (const bool on : {true, false}) {
        w.mnuPopupCountdown.action()->trigger();
        w.tmrTimer_Timer();
        EXPECT_EQ(w.mnuPopupCountdown.Checked(), on);
        EXPECT_FLOAT_EQ(w.Left() + w.Width(), W);
        EXPECT_FLOAT_EQ(w.Top(), top);
    }
}

TEST_F(StripView, TheIconsTooltipHoldsTheGameTimeTheGateAndTheCountdown) {
    const platform::FixedClock at(2026, 12, 21, 1200.0);
    const QStringList names{QStringLiteral("P1"), QStringLiteral("P2")};
    const QString tip = StripTray::tipText(at.now(), 0.0F, names);
    const QStringList lines = tip.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << tip.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("テサリ時刻 "))) << tip.toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" 13:20 TT"))) << tip.toStdString();
    EXPECT_TRUE(lines[1] == QStringLiteral("ムーンゲート 次は... P1") || lines[1] == QStringLiteral("ムーンゲート 次は... P2"))
        << tip.toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("開門まで 07:00"));
    // Without destinations the tooltip has no gate to name, but the gate still opens and shuts.
    EXPECT_EQ(StripTray::tipText(at.now(), 0.0F, {}).split(QLatin1Char('\n')).size(), 2);
    // The strip's own tooltip is made from the same clock and offset as its texts.
    writeFileBytes(iniPath(), "[MoonGate]\r\n1=P1\r\n2=P2\r\n");
    frmMain& w = start();
    EXPECT_TRUE(StripTray::tipText(clock.now(), w.ClockView().Adjust(), names).contains(w.lblMoongate.Caption()));
}

}  // namespace
