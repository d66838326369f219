// The strip's warning that the computer's clock is not kept in step with a time server: when it shows, where it
// stands, its tooltips, and what a screen reader is told.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <memory>
#include <vector>

#include "clock/SyncWarning.h"
#include "strip/frmMain.h"
#include "support/FakeDesktop.h"
#include "support/FileBytes.h"
#include "support/SettingsFolderTest.h"

namespace {

constexpr double kStart = 52227.0;   // 14:30:27
constexpr double kMinute = 52260.0;  // 14:31:00
constexpr float GAP = 120.0F;

const platform::ClockSync kUnknown{};
const platform::ClockSync kInStep{true, true, 20000};
const platform::ClockSync kOutOfStep{true, false, 16000000};
const platform::ClockSync kInStepButVague{true, true, 2500000};

// The times a widget is shown and hidden. The toolkit tells the accessibility layer of each (ObjectShow, ObjectHide:
// "showing" on the accessibility bus), which is how a screen reader hears of a notification; Qt's offscreen
// platform has no accessibility layer to listen to.
class Showings : public QObject {
  public:
    explicit Showings(QWidget& widget) { widget.installEventFilter(this); }
    int shown = 0;
    int hidden = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous()) ++shown;
        if (event->type() == QEvent::Hide && !event->spontaneous()) ++hidden;
        return false;
    }
};

class ClockWarning : public SettingsFolderTest {
  protected:
    void TearDown() override {
        window.reset();
        SettingsFolderTest::TearDown();
    }

    frmMain& start(const platform::ClockSync& sync, const QByteArray& settings = "") {
        writeFileBytes(iniPath(), settings);
        clock.setSyncState(sync);
        window = std::make_unique<frmMain>(
            clock, folder, [] { return false; }, desktop);
        EXPECT_TRUE(window->Form_Load());
        window->tmrTimer.setEnabled(false);
        window->tmrTimer_Timer();
        return *window;
    }

    // The real clock at seconds after midnight of the test's day, and the tick that follows.
    void tickAt(double seconds) {
        clock.set(2005, 10, 6, seconds);
        window->tmrTimer_Timer();
    }

    bool shown() const { return window->picClockWarning.isVisibleTo(window.get()); }

    FakeDesktop desktop;
    platform::FixedClock clock{2005, 10, 6, kStart};
    std::unique_ptr<frmMain> window;
};

TEST_F(ClockWarning, ShowsOnlyForAClockKnownToBeOutOfStep) {
    struct Case {
        const char* what;
        platform::ClockSync sync;
        const char* seconds;  // n of the warning, or nullptr for none
    };
    const Case cases[] = {
        {"the kernel cannot be asked", kUnknown, nullptr},
        {"in step", kInStep, nullptr},
        {"not synchronised", kOutOfStep, "16"},
        {"synchronised, but the error may exceed a second", kInStepButVague, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmMain& w = start(c.sync);
        if (c.seconds == nullptr) {
            EXPECT_FALSE(shown());
            EXPECT_EQ(w.lblReal.ToolTipText(), QString());
            window.reset();
            continue;
        }
        // Each system says in its own words how to turn its time service on.
        const QString warning = QStringLiteral("システムの時計が時刻サーバーと同期していません（誤差 最大 %1 秒）。")
                                    .arg(QString::fromLatin1(c.seconds)) +
                                platform::ClockSyncAdvice();
        EXPECT_TRUE(shown());
        EXPECT_EQ(w.lblReal.ToolTipText(), warning);
        EXPECT_EQ(w.picClockWarning.toolTip(), warning);
        // The other fields keep their own texts.
        EXPECT_EQ(w.lblReal.Caption(), QStringLiteral("2005/10/06(Thu) 14:30:27"));
        EXPECT_EQ(w.lblTessary.Caption(), QStringLiteral("Lughnasadh 04:18 TT"));
        window.reset();
    }
}

TEST_F(ClockWarning, StandsBeforeTheGameTimeAndMakesRoomForItself) {
    struct Case {
        const char* what;
        QByteArray settings;
    };
    const Case cases[] = {
        {"beside the real date", ""},
        {"real date hidden: first in the row", "[Setting]\r\nHideRealDatetime=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmMain& in = start(kInStep, c.settings);
        const float captionLeft = in.lblTessaryTime.Left();
        const float width = in.Width();
        window.reset();

        frmMain& w = start(kOutOfStep, c.settings);
        const float room = w.picClockWarning.Width() + GAP;
        EXPECT_FLOAT_EQ(w.lblTessaryTime.Left(), captionLeft + room);
        EXPECT_FLOAT_EQ(w.Width(), width + room);
        EXPECT_FLOAT_EQ(w.picClockWarning.Left() + room, w.lblTessaryTime.Left());
        if (w.lblReal.isVisibleTo(&w)) {
            EXPECT_FLOAT_EQ(w.picClockWarning.Left(), w.lblReal.Left() + w.lblReal.Width() + GAP);
        } else {
            EXPECT_FLOAT_EQ(w.picClockWarning.Left(), 60.0F);
        }
        // As high as the real date's field and level with it.
        EXPECT_EQ(w.picClockWarning.height(), w.lblReal.height());
        EXPECT_EQ(w.picClockWarning.y(), w.lblReal.y());
        window.reset();
    }
}

TEST_F(ClockWarning, ComesAndGoesAtTheNextCheckOncePerRealMinute) {
    frmMain& w = start(kInStep);
    const float captionLeft = w.lblTessaryTime.Left();
    w.lblReal.setToolTipText(QStringLiteral("the field's own tip"));

    // The kernel is asked once a real minute: a change within the minute waits for the next one.
    clock.setSyncState(kOutOfStep);
    tickAt(kStart + 20);
    EXPECT_FALSE(shown());
    tickAt(52260.0);  // 14:31:00
    EXPECT_TRUE(shown());
    EXPECT_GT(w.lblTessaryTime.Left(), captionLeft);
    EXPECT_EQ(w.lblReal.ToolTipText(), syncWarningText(kOutOfStep));

    // A growing error is shown in the tooltip at the next check, without another announcement (see below).
    clock.setSyncState({true, false, 16500000});
    tickAt(52320.0);
    EXPECT_EQ(w.lblReal.ToolTipText(), syncWarningText({true, false, 16500000}));

    clock.setSyncState(kInStep);
    tickAt(52330.0);
    EXPECT_TRUE(shown());
    tickAt(52380.0);  // 14:33:00
    EXPECT_FALSE(shown());
    EXPECT_FLOAT_EQ(w.lblTessaryTime.Left(), captionLeft);
    EXPECT_EQ(w.lblReal.ToolTipText(), QStringLiteral("the field's own tip"));

    // A kernel that can no longer be asked is no reason for a warning either.
    clock.setSyncState(kOutOfStep);
    tickAt(52440.0);
    ASSERT_TRUE(shown());
    clock.setSyncState(kUnknown);
    tickAt(52500.0);
    EXPECT_FALSE(shown());
}

TEST_F(ClockWarning, ASetClockIsCheckedAtOnce) {
    frmMain& w = start(kInStep);
    w.tmrTimer.setEnabled(true);
    clock.setSyncState(kOutOfStep);
    // A time service stepping the clock, within the same real minute.
    clock.jump(2005, 10, 6, kStart + 5);
    EXPECT_TRUE(shown());
    EXPECT_EQ(w.lblReal.Caption(), QStringLiteral("2005/10/06(Thu) 14:30:32"));
    clock.setSyncState(kInStep);
    clock.jump(2005, 10, 6, kStart + 6);
    EXPECT_FALSE(shown());
}

TEST_F(ClockWarning, AScreenReaderIsToldOnceWhenTheWarningAppears) {
    frmMain& w = start(kOutOfStep);
    Showings showings(w.picClockWarning);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(showings.shown, 1);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&w.picClockWarning);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Notification);
    EXPECT_EQ(accessible->text(QAccessible::Name), syncWarningText(kOutOfStep));
    EXPECT_FALSE(accessible->state().invisible);

    // Ticks for minutes on end, and a new error figure each minute, tell it nothing new; the name it reads when it
    // looks is the latest.
    for (int minute = 1; minute <= 5; ++minute) {
        clock.setSyncState({true, false, 16000000 + minute * 600000});
        for (double second = 0; second < 60; second += 10) tickAt(kMinute + minute * 60 + second);
    }
    EXPECT_EQ(showings.shown, 1);
    EXPECT_EQ(showings.hidden, 0);
    EXPECT_EQ(accessible->text(QAccessible::Name), syncWarningText({true, false, 19000000}));

    // Gone and back: that is news again, once.
    clock.setSyncState(kInStep);
    tickAt(kMinute + 6 * 60);
    EXPECT_EQ(showings.hidden, 1);
    EXPECT_TRUE(accessible->state().invisible);
    clock.setSyncState(kOutOfStep);
    tickAt(kMinute + 7 * 60);
    tickAt(kMinute + 8 * 60);
    EXPECT_EQ(showings.shown, 2);

    // The warning is read right after the real date, before the rest of the strip.
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->indexOfChild(accessible),
              strip->indexOfChild(QAccessible::queryAccessibleInterface(&w.lblReal)) + 1);
}

}  // namespace
