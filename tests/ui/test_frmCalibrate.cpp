// Setting the game clock by typing the game time: the dialog opened from the strip's menu, what it shows while the
// player types, and what OK, Enter, Cancel and Esc leave behind in the strip and the settings file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <memory>

#include "calibration/frmCalibrate.h"
#include "clock/Calibration.h"
#include "clock/GameClock.h"
#include "common/Numeric.h"
#include "strip/frmMain.h"
#include "support/FakeDesktop.h"
#include "support/FileBytes.h"
#include "support/SettingsFolderTest.h"

namespace {

// 2005-10-06 (a Thursday) 14:30:27: game day 25, Lughnasadh 04:18, with no offset.
constexpr double kStart = 52227.0;

class Calibrate : public SettingsFolderTest {
  protected:
    void TearDown() override {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SettingsFolderTest::TearDown();
    }

    // The strip as the program runs it: loaded, shown, its timer on; then the dialog from the menu.
    frmCalibrate& open(const QByteArray& settings = "[Setting]\r\nAdjust=0\r\n") {
        writeFileBytes(iniPath(), settings);
        window = std::make_unique<frmMain>(
            clock, folder, [] { return false; }, desktop);
        EXPECT_TRUE(window->Form_Load());
        window->show();
        window->tmrTimer.fireNow();
        window->mnuPopupCalibrate.action()->trigger();
        frmCalibrate* dialog = window->windows().calibration();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }

    // A tick of the strip, as its timer gives it.
    void tick() { window->tmrTimer.fireNow(); }

    bool gone() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window->windows().calibration() == nullptr;
    }

    FakeDesktop desktop;
    platform::FixedClock clock{2005, 10, 6, kStart};
    std::unique_ptr<frmMain> window;
};

TEST_F(Calibrate, OpensModalFromTheMenuWithTheStripsGameTimeAndFollowsIt) {
    frmCalibrate& dialog = open();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog.Caption(), QStringLiteral("ゲーム内時刻に合わせる"));
    EXPECT_EQ(dialog.lblNow.Caption(), QStringLiteral("Lughnasadh 04:18 TT  (25/40)"));
    EXPECT_EQ(window->lblTessary.Caption(), QStringLiteral("Lughnasadh 04:18 TT"));
    // Nothing typed yet: a hint, and nothing to confirm.
    EXPECT_FALSE(dialog.cmdOK.isEnabled());
    EXPECT_EQ(dialog.lblMessage.Caption(), typedTimeMessage(TypedTimeError::Empty));
    EXPECT_EQ(dialog.lblPreview.Caption(), QStringLiteral("--:--"));

    // The strip's ticks carry the dialog along; 1.5 real seconds are one game minute.
    clock.set(2005, 10, 6, kStart + 1.5);
    tick();
    EXPECT_EQ(window->lblTessary.Caption(), QStringLiteral("Lughnasadh 04:19 TT"));
    EXPECT_EQ(dialog.lblNow.Caption(), QStringLiteral("Lughnasadh 04:19 TT  (25/40)"));

    // Chosen again while it is open (only code can, the dialog being modal), the same dialog stays.
    window->mnuPopupCalibrate_Click();
    EXPECT_EQ(window->windows().calibration(), &dialog);
}

TEST_F(Calibrate, TypingShowsWhatTheStripWouldShowAndTheChangeAsTimeGoesOn) {
    frmCalibrate& dialog = open();
    QTest::keyClicks(&dialog.txtGameTime, QStringLiteral("07:05"));
    EXPECT_TRUE(dialog.cmdOK.isEnabled());
    EXPECT_EQ(dialog.lblMessage.Caption(), QString());
    EXPECT_EQ(dialog.lblPreview.Caption(), QStringLiteral("Lughnasadh 07:05 TT  (25/40)"));
    const float first = calibratedAdjust(static_cast<float>(kStart), 0.0F, 7, 5);
    EXPECT_EQ(dialog.lblChange.Caption(), adjustChangeText(first));
    EXPECT_GT(first, 0.0F) << "07:05 lies ahead of 04:18";

    // Three real seconds later the clock has come that much nearer: the change is that much smaller.
    clock.set(2005, 10, 6, kStart + 3.0);
    tick();
    const float later = calibratedAdjust(static_cast<float>(kStart + 3.0), 0.0F, 7, 5);
    EXPECT_FLOAT_EQ(later, first - 3.0F);
    EXPECT_EQ(dialog.lblChange.Caption(), adjustChangeText(later));
    EXPECT_EQ(dialog.lblPreview.Caption(), QStringLiteral("Lughnasadh 07:05 TT  (25/40)"));

    // Over game midnight the preview names the day the strip's title will then carry.
    dialog.txtGameTime.setText(QStringLiteral("２３：５９"));
    EXPECT_EQ(dialog.lblPreview.Caption(), QStringLiteral("Lughnasadh 23:59 TT  (24/40)"));
}

TEST_F(Calibrate, EnterStoresTheOffsetAndTheStripShowsTheTypedMinuteAtOnce) {
    struct Case {
        const char* what;
        QByteArray settings;
        float adjust;  // the offset the file holds
        const char* typed;
        const char* shown;  // the strip's game time right after
        const char* title;
    };
    const Case cases[] = {
        {"later the same game day", "[Setting]\r\nAdjust=0\r\n", 0.0F, "07:05", "Lughnasadh 07:05 TT",
         "Horaweld(25/40)"},
        {"back over game midnight", "[Setting]\r\nAdjust=0\r\n", 0.0F, "23:59", "Lughnasadh 23:59 TT",
         "Horaweld(24/40)"},
        {"a fractional offset", "[Setting]\r\nAdjust=4.37\r\n", 4.37F, "7:05", "Lughnasadh 07:05 TT",
         "Horaweld(25/40)"},
        {"a large negative offset, full width", "[Setting]\r\nAdjust=-50000\r\n", -50000.0F, "１２：３４",
         "Lughnasadh 12:34 TT", ""},
        {"no file yet", "", 0.0F, "00:00", "Lughnasadh 00:00 TT", ""},
        {"a huge offset from a hand-edited file", "[Setting]\r\nAdjust=-3e38\r\n", -3.0e38F, "07:05",
         "Lughnasadh 07:05 TT", ""},
        {"one beyond the 64-bit integers", "[Setting]\r\nAdjust=1e20\r\n", 1.0e20F, "21:10", "Lughnasadh 21:10 TT",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmCalibrate& dialog = open(c.settings);
        EXPECT_EQ(window->ClockView().Adjust(), c.adjust);
        dialog.txtGameTime.setText(QString::fromUtf8(c.typed));
        const TypedTime typed = parseGameTime(QString::fromUtf8(c.typed));
        const float expected = calibratedAdjust(static_cast<float>(kStart), c.adjust, typed.hour, typed.minute);

        QTest::keyClick(&dialog.txtGameTime, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(gone());
        EXPECT_EQ(window->ClockView().Adjust(), expected);
        EXPECT_EQ(window->lblTessary.Caption(), QString::fromUtf8(c.shown));
        if (*c.title != 0) {
            EXPECT_EQ(window->Caption(), QString::fromUtf8(c.title));
        }
        // The same write as the arrows: the next start reads the very same offset.
        EXPECT_TRUE(readFileBytes(iniPath()).contains("Adjust=" + singleToText(expected).toLatin1() + "\r\n"));
        EXPECT_EQ(adjustFromText(singleToText(expected)), expected);
        window.reset();
    }
}

TEST_F(Calibrate, BadInputIsNamedAndNothingCanBeConfirmed) {
    struct Case {
        const char* typed;
        TypedTimeError error;
    };
    const Case cases[] = {
        {"", TypedTimeError::Empty},
        {"25:00", TypedTimeError::HourOutOfRange},
        {"12:60", TypedTimeError::MinuteOutOfRange},
        {"ab:cd", TypedTimeError::NotATime},
        {"12:5", TypedTimeError::NotATime},
        {"２４：００", TypedTimeError::HourOutOfRange},
    };
    frmCalibrate& dialog = open();
    const QByteArray before = readFileBytes(iniPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Something good first, so each bad text is a change away from an enabled OK.
        dialog.txtGameTime.setText(QStringLiteral("07:05"));
        ASSERT_TRUE(dialog.cmdOK.isEnabled());
        dialog.txtGameTime.setText(QString::fromUtf8(c.typed));
        EXPECT_FALSE(dialog.cmdOK.isEnabled());
        EXPECT_EQ(dialog.lblMessage.Caption(), typedTimeMessage(c.error));
        EXPECT_FALSE(dialog.lblMessage.Caption().isEmpty());
        EXPECT_EQ(dialog.lblPreview.Caption(), QStringLiteral("--:--"));
        EXPECT_EQ(dialog.lblChange.Caption(), QStringLiteral("--"));
        QTest::keyClick(&dialog.txtGameTime, Qt::Key_Return);
        dialog.cmdOK_Click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(window->ClockView().Adjust(), 0.0F);
    }
    EXPECT_EQ(readFileBytes(iniPath()), before);
}

TEST_F(Calibrate, CancelAndEscChangeNothing) {
    const struct {
        const char* what;
        bool escape;
    } cases[] = {{"Esc", true}, {"Cancel", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmCalibrate& dialog = open("[Setting]\r\nAdjust=4.37\r\n");
        const QByteArray before = readFileBytes(iniPath());
        dialog.txtGameTime.setText(QStringLiteral("07:05"));
        if (c.escape) {
            QTest::keyClick(&dialog.txtGameTime, Qt::Key_Escape);
        } else {
            dialog.cmdCancel.click();
        }
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(gone());
        EXPECT_EQ(window->ClockView().Adjust(), 4.37F);
        tick();
        EXPECT_EQ(window->lblTessary.Caption(), QStringLiteral("Lughnasadh 04:20 TT"));
        EXPECT_EQ(readFileBytes(iniPath()), before);
        window.reset();
    }
}

TEST_F(Calibrate, AReadOnlyFileKeepsTheOffsetForTheRunAndTheDialogSaysSo) {
    frmCalibrate& dialog = open("[Setting]\r\nAdjust=1.5\r\n");
    const QByteArray before = readFileBytes(iniPath());
    // A file without any write permission is written by nobody, root included.
    ASSERT_EQ(::chmod(QFile::encodeName(iniPath()).constData(), 0444), 0);
    dialog.txtGameTime.setText(QStringLiteral("07:05"));
    dialog.cmdOK.click();

    EXPECT_EQ(window->ClockView().Adjust(), calibratedAdjust(static_cast<float>(kStart), 1.5F, 7, 5));
    EXPECT_EQ(window->lblTessary.Caption(), QStringLiteral("Lughnasadh 07:05 TT"));
    EXPECT_EQ(readFileBytes(iniPath()), before);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.lblMessage.Caption().contains(QStringLiteral("保存できませんでした")))
        << dialog.lblMessage.Caption().toStdString();
    // Nothing is left to cancel: the strip already runs on the new offset, and closing keeps it.
    EXPECT_EQ(dialog.cmdCancel.Caption(), QStringLiteral("閉じる"));
    QTest::keyClick(&dialog.txtGameTime, Qt::Key_Escape);
    EXPECT_TRUE(gone());
    EXPECT_EQ(window->ClockView().Adjust(), calibratedAdjust(static_cast<float>(kStart), 1.5F, 7, 5));
    ASSERT_EQ(::chmod(QFile::encodeName(iniPath()).constData(), 0600), 0);
}

TEST_F(Calibrate, ClosingTheStripClosesTheDialog) {
    frmCalibrate& dialog = open();
    dialog.txtGameTime.setText(QStringLiteral("07:05"));
    window->close();
    EXPECT_TRUE(gone());
    EXPECT_EQ(window->ClockView().Adjust(), 0.0F);
}

}  // namespace
