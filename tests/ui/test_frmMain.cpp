/*
 * Drives the strip window from start-up to close with a clock the test sets, a fake desktop and a
 * settings file in the test's own folder. A test writes the file first, since start() reads it in
 * Form_Load, then acts through handlers, menu actions or mouse events, and compares captions,
 * positions and the file's bytes. Setting the clock changes nothing on screen by itself; the next
 * tick does. The strip's own positions are in twips, 15 to the pixel, while Qt's calls use pixels.
 * A further start() replaces the window and ends references to the earlier one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QScreen>
#include <functional>
#include <memory>
#include <optional>

#include "strip/frmMain.h"
#include "common/modCommon.h"
#include "support/FakeDesktop.h"
#include "support/FileBytes.h"
#include "support/OrdinaryUser.h"
#include "support/PaintCounter.h"
#include "support/SettingsFolderTest.h"

namespace {

// dir, folder and iniPath() come from the base class. window is declared after the desktop and the
// clock it is built on, so it is destroyed before them.
class MainWindow : public SettingsFolderTest {
  protected:
    // The argument is what the window hears when it asks whether an earlier instance runs.
    // Form_Load's answer is kept in loaded instead of being checked here, because one test expects
    // false. On a second call the old window is destroyed after the new one has been built but
    // before the new one loads.
    frmMain& start(bool earlierInstance = false) {
        window = std::make_unique<frmMain>(
            clock, folder, [earlierInstance] { return earlierInstance; }, desktop);
        loaded = window->Form_Load();
        return *window;
    }

    // One screen of 1280 x 1024 pixels, large enough for the strip to stand clear of its edges.
    FakeDesktop desktop;
    // 2005-10-06 (a Thursday) 14:30:27
    platform::FixedClock clock{2005, 10, 6, 52227.0};
    std::unique_ptr<frmMain> window;
    bool loaded = false;
};

// After Form_Load alone the real date is filled in, while the game fields still hold their
// placeholders and day 0; game days count from 1 once a tick has run. The defaults are not written
// back, so no file appears.
TEST_F(MainWindow, StartsFromNoFileWithDefaultsAndWritesNothing) {
    frmMain& w = start();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(w.ClockView().Adjust(), 0.0F);
    EXPECT_EQ(w.ClockView().TessaryDay(), 0);
    EXPECT_EQ(w.ClockView().TessaryHour(), 0);
    EXPECT_EQ(w.Caption(), QStringLiteral("Horaweld"));
    EXPECT_EQ(w.lblReal.Caption(), QStringLiteral("2005/10/06(Thu) 14:30:27"));
    EXPECT_EQ(w.lblTessary.Caption(), QStringLiteral("--- --:--:--"));
    EXPECT_EQ(w.lblDirection.Caption(), QStringLiteral("---"));
    EXPECT_EQ(w.lblMoonGateLabel.Caption(), QStringLiteral("ムーンゲート"));
    EXPECT_FALSE(w.mnuPopupAlwaysontop.Checked());
    EXPECT_FALSE(w.mnuPopupHideRealDatetime.Checked());
    EXPECT_FALSE(w.mnuPopupArbeitSetting.Enabled());
    EXPECT_FALSE(w.mnuPopupArbeitCheck.Enabled());
    EXPECT_TRUE(w.mnuPopupQuit.Enabled());
    EXPECT_TRUE(w.tmrTimer.Enabled());
    EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(MainWindow, EarlierInstanceEndsStartUpBeforeAnything) {
    writeFileBytes(iniPath(), "[Setting]\r\nAdjust=4.5\r\n");
    // Form_Load gives up before it takes over the settings: the stored 4.5 does not arrive, the
    // caption is not set and the timer stays off.
    frmMain& w = start(true);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(w.tmrTimer.Enabled());
    EXPECT_EQ(w.ClockView().Adjust(), 0.0F);
    EXPECT_NE(w.Caption(), QStringLiteral("Horaweld"));
    EXPECT_EQ(readFileBytes(iniPath()), QByteArray("[Setting]\r\nAdjust=4.5\r\n"));
}

TEST_F(MainWindow, FirstTickShowsTheGameClock) {
    frmMain& w = start();
    // A game minute lasts 1.5 real seconds and a game day 2160, so a real day holds 40. Here 52227
    // = 24 x 2160 + 387: 24 days are over, which makes it day 25, and 387 / 1.5 = 258 minutes is
    // 04:18.
    w.tmrTimer_Timer();
    EXPECT_EQ(w.Caption(), QStringLiteral("Horaweld(25/40)"));
    EXPECT_EQ(w.ClockView().TessaryDay(), 25);
    EXPECT_EQ(w.lblTessary.Caption(), QStringLiteral("Lughnasadh 04:18 TT"));
    EXPECT_EQ(w.lblDirection.Caption(), QStringLiteral("南西"));
    EXPECT_EQ(w.updAdjust.toolTip(), QStringLiteral("[↑]戻る [↓]進む"));
    // Screen readers read the captions.
    for (platform::Label* label : {&w.lblReal, &w.lblTessary, &w.lblDirection}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::StaticText);
        EXPECT_EQ(accessible->text(QAccessible::Name), label->Caption());
    }
}

TEST_F(MainWindow, TicksAtChosenMoments) {
    struct Case {
        const char* what;
        int16_t month;
        int16_t day;
        double seconds;
        const char* real;
        const char* title;
        const char* game;
        const char* direction;
    };
    // At 2159.5 s the game minute is cut down, 2159.5 / 1.5 = 1439.67 giving 1439 or 23:59, but
    // the day count has already moved to 2; the two are expected to disagree at that moment. Noon
    // is 43200 / 2160 = 20 full days, so day 21 at 00:00. At 86399.6 s the day count stays at 40
    // and does not run on to 41, and the real seconds are cut down to 59.
    const Case cases[] = {
        {"real midnight on a Sunday", 12, 20, 0.0, "2026/12/20(Sun) 00:00:00", "Horaweld(1/40)", "Imbolic 00:00 TT",
         "南"},
        {"day flips before game midnight", 12, 20, 2159.5, "2026/12/20(Sun) 00:35:59", "Horaweld(2/40)",
         "Imbolic 23:59 TT", "南南東"},
        {"real noon on a Saturday", 12, 26, 43200.0, "2026/12/26(Sat) 12:00:00", "Horaweld(21/40)", "Samhain 00:00 TT",
         "南"},
        {"end of the real day", 12, 21, 86399.6, "2026/12/21(Mon) 23:59:59", "Horaweld(40/40)", "Alban Eiler 23:59 TT",
         "南南東"},
    };
    frmMain& w = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock.set(2026, c.month, c.day, c.seconds);
        w.tmrTimer_Timer();
        EXPECT_EQ(w.lblReal.Caption(), QString::fromUtf8(c.real));
        EXPECT_EQ(w.Caption(), QString::fromUtf8(c.title));
        EXPECT_EQ(w.lblTessary.Caption(), QString::fromUtf8(c.game));
        EXPECT_EQ(w.lblDirection.Caption(), QString::fromUtf8(c.direction));
    }
}

TEST_F(MainWindow, StoredAdjustRunsTheClockAhead) {
    writeFileBytes(iniPath(), "[Setting]\r\nAdjust=4.5\r\n");
    clock.set(2026, 12, 20, 0.0);
    frmMain& w = start();
    EXPECT_EQ(w.ClockView().Adjust(), 4.5F);
    w.tmrTimer_Timer();
    // The offset is in real seconds: 4.5 / 1.5 = 3 game minutes past midnight.
    EXPECT_EQ(w.lblTessary.Caption(), QStringLiteral("Imbolic 00:03 TT"));
}

TEST_F(MainWindow, UnreadableAdjustTakesItsLeadingNumber) {
    writeFileBytes(iniPath(), "[Setting]\r\nAdjust=abc\r\n");
    EXPECT_EQ(start().ClockView().Adjust(), 0.0F);
    writeFileBytes(iniPath(), "[Setting]\r\nAdjust=4.5abc\r\n");
    EXPECT_EQ(start().ClockView().Adjust(), 4.5F);
}

TEST_F(MainWindow, TickThatChangesNothingAssignsAndRepaintsNothing) {
    frmMain& w = start();
    w.show();
    // Tick and paint once before the counters are attached; otherwise the work of showing the
    // window would be counted as repaints.
    w.tmrTimer_Timer();
    QApplication::processEvents();

    PaintCounter real(w.lblReal), tessary(w.lblTessary), direction(w.lblDirection);
    QSignalSpy titles(&w, &QWidget::windowTitleChanged);
    clock.set(2005, 10, 6, 52227.05);  // the same real second and game minute
    // 387.05 s into the game day is still minute 258, and the real second is still 27, so three
    // ticks have nothing new to show.
    for (int i = 0; i < 3; ++i) w.tmrTimer_Timer();
    QApplication::processEvents();
    EXPECT_EQ(real.paints + tessary.paints + direction.paints, 0);
    EXPECT_EQ(titles.count(), 0);

    // The next real second repaints the real date only.
    clock.set(2005, 10, 6, 52228.0);
    w.tmrTimer_Timer();
    QApplication::processEvents();
    EXPECT_EQ(w.lblReal.Caption(), QStringLiteral("2005/10/06(Thu) 14:30:28"));
    EXPECT_GT(real.paints, 0);
    EXPECT_EQ(tessary.paints, 0);
    EXPECT_EQ(titles.count(), 0);
}

TEST_F(MainWindow, ArrowsStepTheOffsetAndStoreItAtOnce) {
    writeFileBytes(iniPath(), "; my clock\r\n[Setting]\r\nTop=15\r\n");
    frmMain& w = start();
    // click(false) adds 1.5 s, one game minute. The new key goes to the end of its section, and
    // the comment line and Top stay as they were.
    w.updAdjust.click(false);
    EXPECT_EQ(w.ClockView().Adjust(), 1.5F);
    EXPECT_EQ(readFileBytes(iniPath()), QByteArray("; my clock\r\n[Setting]\r\nTop=15\r\nAdjust=1.5\r\n"));

    // Three steps back from 1.5: 1.5 - 3 x 1.5 = -3, stored without a decimal part. The key is
    // rewritten in place, not added a second time.
    w.updAdjust.click(true);
    w.updAdjust.click(true);
    w.updAdjust.click(true);
    EXPECT_EQ(w.ClockView().Adjust(), -3.0F);
    EXPECT_EQ(readFileBytes(iniPath()), QByteArray("; my clock\r\n[Setting]\r\nTop=15\r\nAdjust=-3\r\n"));

    // The next tick shows the moved clock: two game minutes behind 04:18.
    w.tmrTimer_Timer();
    EXPECT_EQ(w.lblTessary.Caption(), QStringLiteral("Lughnasadh 04:16 TT"));
}

TEST_F(MainWindow, StoredOptionsAtStartUp) {
    writeFileBytes(iniPath(), "[Setting]\r\nAlwaysOnTop=2\r\nHideRealDatetime=1\r\n");
    frmMain& w = start();
    EXPECT_FALSE(w.mnuPopupAlwaysontop.Checked());
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.mnuPopupHideRealDatetime.Checked());
    EXPECT_TRUE(w.lblReal.isHidden());
    // With the real date hidden, the game-time caption moves to 60 twips, the place the real-date
    // caption otherwise holds, so the row has no hole at its start.
    EXPECT_FLOAT_EQ(w.lblTessaryTime.Left(), 60.0F);

    writeFileBytes(iniPath(), "[Setting]\r\nAlwaysOnTop=1\r\n");
    frmMain& top = start();
    EXPECT_TRUE(top.mnuPopupAlwaysontop.Checked());
    EXPECT_TRUE(top.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(top.lblReal.isHidden());
}

TEST_F(MainWindow, LabelsFormOneRowAndTheWindowFitsIt) {
    frmMain& w = start();
    // In twips: 120 is 8 pixels. The tolerance of 15 used below is one pixel, since a place
    // computed in twips ends up on a whole pixel.
    const float gap = 120.0F;
    EXPECT_FLOAT_EQ(w.lblRealTime.Left(), 60.0F);
    EXPECT_NEAR(w.lblReal.Left(), w.lblRealTime.Left() + w.lblRealTime.Width() + gap, 15.0F);
    EXPECT_NEAR(w.updAdjust.Left(), w.lblTessary.Left() + w.lblTessary.Width(), 15.0F);
    EXPECT_GT(w.lblDirectionLabel.Left(), w.updAdjust.Left() + w.updAdjust.Width());
    EXPECT_GT(w.lblMoongate.Left(), w.lblMoonGateLabel.Left() + w.lblMoonGateLabel.Width());
    EXPECT_NEAR(w.lblMoongate.Width(), 1875.0F, 15.0F);
    EXPECT_NEAR(w.lblMoongate.Top(), w.lblDirection.Top(), 15.0F);
    EXPECT_NEAR(w.lblTessary.Height(), 270.0F, 15.0F);
    EXPECT_NEAR(w.Width(), w.lblMoongate.Left() + w.lblMoongate.Width() + gap, 15.0F);
    // Every label lies inside the client area.
    for (const QWidget* label : {static_cast<QWidget*>(&w.lblReal), static_cast<QWidget*>(&w.lblTessary),
                                 static_cast<QWidget*>(&w.lblMoongate)}) {
        EXPECT_LE(label->geometry().bottom(), w.height());
        EXPECT_LE(label->geometry().right(), w.width());
    }
}

TEST_F(MainWindow, CloseStoresThePosition) {
    writeFileBytes(iniPath(), "[Setting]\r\nTop=3000\r\nLeft=1500\r\nAdjust=4.5\r\n");
    frmMain& w = start();
    w.show();
    QApplication::processEvents();
    // 1500 / 15 = 100 across and 3000 / 15 = 200 down; show() must not move the strip away from
    // the place it was loaded at.
    EXPECT_EQ(w.pos(), QPoint(100, 200));
    w.move(300, 150);
    w.close();
    const QByteArray after = readFileBytes(iniPath());
    // Back to twips: 150 x 15 = 2250 and 300 x 15 = 4500. Keys already there keep their lines,
    // while Height and Width are new and follow; their values depend on the layout, so their
    // presence is enough.
    EXPECT_TRUE(after.startsWith("[Setting]\r\nTop=2250\r\nLeft=4500\r\nAdjust=4.5\r\nHeight=")) << after.constData();
    EXPECT_TRUE(after.contains("\r\nWidth=")) << after.constData();
}

TEST_F(MainWindow, NegativePositionIsStoredAsZero) {
    frmMain& w = start();
    w.show();
    // Without the limit, -2 and -30 pixels would be stored as -30 and -450 twips.
    w.move(-2, -30);
    w.close();
    const QByteArray after = readFileBytes(iniPath());
    EXPECT_TRUE(after.startsWith("[Setting]\r\nTop=0\r\nLeft=0\r\nHeight=")) << after.constData();
}

TEST_F(MainWindow, QuitCommandClosesAndStoresThePosition) {
    frmMain& w = start();
    w.show();
    QApplication::processEvents();
    w.mnuPopupQuit.action()->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(readFileBytes(iniPath()).contains("Width="));
}

TEST_F(MainWindow, RightButtonOpensThePopupMenuLeftDoesNothing) {
    frmMain& w = start();
    w.show();
    QApplication::processEvents();

    QStringList captions;
    for (const QAction* action : w.mnuPopup.actions()) {
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(captions, (QStringList{"アルバイト監視設定(&S)...", "アルバイトを監視する(&C)", "-", "曜日効果を見る(&W)",
                                     "ムーンゲート表を見る(&M)", "開門の通知(&T)...", "ゲーム内時刻に合わせる(&G)...",
                                     "ログイン時に起動する(&L)", "タスクトレイに表示する(&Y)", "残り時間を表示する(&R)",
                                     "透明度(&O)", "クリックを透過する(&K)", "-",
                                     "常に手前に表示(&A)", "リアル日時を表示しない(&N)", "-",
                                     "前景色の設定(&F)...", "背景色の設定(&B)...", "-", "終了(&Q)", "-",
                                     "バージョン情報(&V)..."}));

    const auto release = [&w](Qt::MouseButton button) {
        const QPointF at(2, 2);
        QMouseEvent event(QEvent::MouseButtonRelease, at, w.mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
    };

    bool shown = false;
    // The menu runs its own event loop and blocks the release until it closes. The timer is
    // therefore set first: it fires inside that loop, notes that the menu is visible and closes
    // it, which lets the call return.
    QTimer::singleShot(50, &w, [&] {
        shown = w.mnuPopup.isVisible();
        w.mnuPopup.close();
    });
    release(Qt::RightButton);
    EXPECT_TRUE(shown);

    shown = false;
    // A left click does not block, so the test has to process events itself until the timer has
    // fired. checked tells "no menu was there" from "the timer never ran".
    bool checked = false;
    QTimer::singleShot(50, &w, [&] {
        checked = true;
        shown = w.mnuPopup.isVisible();
        w.mnuPopup.close();
    });
    release(Qt::LeftButton);
    QElapsedTimer waited;
    waited.start();
    while (!checked && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(shown);
}

// A second start brings the strip back however it was put away: minimised, hidden (as into the tray), or both.
// It comes back where it was and changes nothing in the file.
TEST_F(MainWindow, BringBackShowsAndRestoresAHiddenOrMinimisedStripWhereItWas) {
    frmMain& w = start();
    w.show();
    QApplication::processEvents();
    const QPoint place = w.pos();
    struct Case {
        const char* what;
        bool minimise;
        bool hide;
    };
    const Case cases[] = {{"minimised", true, false}, {"hidden", false, true}, {"minimised, then hidden", true, true},
                          {"already in sight", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.minimise) w.setWindowState(w.windowState() | Qt::WindowMinimized);
        if (c.hide) w.hide();
        QApplication::processEvents();
        w.bringBack();
        QApplication::processEvents();
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.isMinimized());
        EXPECT_EQ(w.pos(), place);
    }
    EXPECT_FALSE(QFile::exists(iniPath()));
}

// A right click on any field of the strip opens its menu where the pointer is, as one on the gaps between them
// does; the arrows keep their clicks to themselves (a right click there neither opens the menu nor steps).
TEST_F(MainWindow, RightClickOnAnyFieldOpensTheMenuAtThePointerButNotOnTheArrows) {
    writeFileBytes(iniPath(), "[Setting]\r\nAdjust=0\r\n");
    frmMain& w = start();
    w.show();
    w.tmrTimer_Timer();
    // The warning sign and the gate list stand in the row only at times: both are put in sight here.
    w.picClockWarning.setText(QStringLiteral("時計が合っていません"));
    w.picClockWarning.show();
    w.cboMoonGate.Move(w.lblMoongate.Left(), 0, 1000, 300);
    w.cboMoonGate.show();
    QApplication::processEvents();

    struct Case {
        const char* field;
        QWidget* widget;
        QPoint at;  // inside the widget
        bool opens;
    };
    const auto middle = [](const QWidget& widget) { return widget.rect().center(); };
    // Fields are clicked in their middle. The two arrows are one widget, so a quarter and three
    // quarters of its height pick the upper and the lower one.
    const Case cases[] = {
        {"real-date caption", &w.lblRealTime, middle(w.lblRealTime), true},
        {"real date", &w.lblReal, middle(w.lblReal), true},
        {"warning sign", &w.picClockWarning, middle(w.picClockWarning), true},
        {"game-time caption", &w.lblTessaryTime, middle(w.lblTessaryTime), true},
        {"game time", &w.lblTessary, middle(w.lblTessary), true},
        {"shadow caption", &w.lblDirectionLabel, middle(w.lblDirectionLabel), true},
        {"shadow", &w.lblDirection, middle(w.lblDirection), true},
        {"gate caption", &w.lblMoonGateLabel, middle(w.lblMoonGateLabel), true},
        {"destination", &w.lblMoongate, middle(w.lblMoongate), true},
        {"gate list", &w.cboMoonGate, middle(w.cboMoonGate), true},
        {"up arrow", &w.updAdjust, QPoint(w.updAdjust.width() / 2, w.updAdjust.height() / 4), false},
        {"down arrow", &w.updAdjust, QPoint(w.updAdjust.width() / 2, w.updAdjust.height() * 3 / 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_TRUE(c.widget->isVisible());
        // The pointer stands 3 pixels across and 2 down from the click, so a menu opened at the
        // event's place instead of the pointer's is noticed.
        const QPoint pointer = c.widget->mapToGlobal(c.at) + QPoint(3, 2);
        QCursor::setPos(pointer);
        // Runs the click and returns where the menu stood when the timer looked, or nothing when
        // it was not visible. If a menu opens, the timer has run by the time click() returns and
        // the wait ends at once; otherwise the loop lets it run.
        const auto menuAfter = [&](const std::function<void()>& click) {
            std::optional<QPoint> place;
            bool checked = false;
            QTimer::singleShot(50, &w, [&] {
                checked = true;
                if (w.mnuPopup.isVisible()) place = w.mnuPopup.pos();
                w.mnuPopup.close();
            });
            click();
            QElapsedTimer waited;
            waited.start();
            while (!checked && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
            EXPECT_TRUE(checked);
            return place;
        };
        const std::optional<QPoint> place = menuAfter([&] { QTest::mouseClick(c.widget, Qt::RightButton, {}, c.at); });
        EXPECT_EQ(place.has_value(), c.opens);
        if (c.opens) {
            // Where a right click between the fields, with the pointer at the same place, puts it: at the pointer,
            // or beside it where the menu would reach past the screen's edge.
            const std::optional<QPoint> onGap = menuAfter([&] {
                const QPointF gap(2, 2);
                QMouseEvent event(QEvent::MouseButtonRelease, gap, w.mapToGlobal(gap), Qt::RightButton, Qt::NoButton,
                                  Qt::NoModifier);
                QApplication::sendEvent(&w, &event);
            });
            ASSERT_TRUE(onGap.has_value());
            EXPECT_EQ(place, onGap);
            if (QRect(pointer, w.mnuPopup.size()).right() < w.screen()->availableGeometry().right()) {
                EXPECT_EQ(place, pointer);
            }
        }
        EXPECT_EQ(w.ClockView().Adjust(), 0.0F) << "a right click stepped the offset";
    }
}

}  // namespace

namespace {

// Broken and unusual settings files: start-up reads what the settings engine finds in them (the defaults where it
// finds nothing), reading changes nothing, and an arrow click stores the offset so that the next start reads it.
TEST_F(MainWindow, MalformedSettingsFilesReadAsTheEngineFindsThem) {
    // The default members describe a start that found nothing in the file, so the cases of garbage
    // and of the missing bracket give no expected values.
    struct Case {
        const char* what;
        QByteArray bytes;
        float adjust = 0.0F;
        bool onTop = false;
        bool hideReal = false;
        int32_t gates = 0;
        const char* firstGate = "";  // UTF-8; nullptr: not checked
        // COLOR_WINDOW stands when BackColor is missing; a value that is there but unreadable,
        // such as zz, gives 0.
        int32_t back = COLOR_WINDOW;
    };
    QByteArray garbage(4096, '\0');
    // Computed, not random, so a failure repeats. 251 is prime and does not divide 7919, so the
    // first 251 bytes are all different, NUL and both line-end characters among them.
    for (int i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919) % 251);
    const QByteArray tirconnail = "\x83\x65\x83\x42\x83\x8B\x83\x52\x83\x6C\x83\x43\x83\x8B";  // in code page 932
    static const char nulInValue[] = "\r\n[Setting]\r\nAdjust=4.5\0junk\r\nAlwaysOnTop=1\r\n";
    // The length has to be given: made from the pointer alone, the array would end at the NUL
    // inside the value. sizeof also counts the closing NUL, hence the - 1.
    const QByteArray nulValue(nulInValue, sizeof nulInValue - 1);
    QByteArray utf16("\xFF\xFE");
    // An ASCII character followed by a zero byte is its UTF-16 form with the low byte first, as
    // the mark FF FE announces.
    for (const char c : QByteArray("[Setting]\r\nAdjust=4.5\r\nAlwaysOnTop=1\r\n")) utf16 += QByteArray(1, c) + '\0';
    // Without its closing bracket, [Setting is no section, so Adjust=9 is not found and the offset
    // is 0. A NUL ends its value but not the file: 4.5 is read, and AlwaysOnTop after it still
    // counts. In the megabyte line the cut value still gives FFFFFF, and Adjust on the next line
    // is found. With duplicate sections the later Adjust=9 and Gate02 are ignored, leaving 1.5 and
    // one gate.
    const Case cases[] = {
        {"binary garbage", garbage},
        {"odd values",
         "[Setting]\r\nAdjust=\"\"\r\nAlwaysOnTop=yes\r\nHideRealDatetime=-1\r\nTop=abc\r\nLeft=\r\n"
         "BackColor=zz\r\nForeColor=\r\n",
         0.0F, false, false, 0, "", 0},
        {"a section without its closing bracket", "[Setting\r\nAdjust=9\r\n"},
        {"NUL bytes: a block of them, and one ending a value", QByteArray(1000, '\0') + nulValue, 4.5F, true},
        {"a line of 1 MB, cut to the buffer",
         "[Setting]\r\nBackColor=" + QByteArray(1 << 20, 'F') + "\r\nAdjust=1.5\r\n", 1.5F, false, false, 0, "",
         0xFFFFFF},
        {"invalid code page 932 bytes",
         "[MoonGate]\r\nGate01=\x81\x20\xFF\xA0x\r\nGate02=" + tirconnail + "\r\n[Setting]\r\nAdjust=\x82\r\n", 0.0F,
         false, false, 2, nullptr},
        {"CR-only line ends", "[MoonGate]\rGate01=" + tirconnail + "\r[Setting]\rAdjust=-1.5\rHideRealDatetime=1\r",
         -1.5F, false, true, 1, "ティルコネイル"},
        {"UTF-8 byte-order mark",
         "\xEF\xBB\xBF[MoonGate]\r\nGate01=" + QString::fromUtf8("ティルコネイル").toUtf8() +
             "\r\n[Setting]\r\nAdjust=3\r\n",
         3.0F, false, false, 1, "ティルコネイル"},
        {"UTF-16 byte-order mark: read as UTF-16", utf16, 4.5F, true},
        {"duplicate sections: only the first counts",
         "[Setting]\r\nAdjust=1.5\r\n[MoonGate]\r\nGate01=A\r\n[setting]\r\nAdjust=9\r\nAlwaysOnTop=1\r\n"
         "[MOONGATE]\r\nGate02=B\r\n",
         1.5F, false, false, 1, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(iniPath(), c.bytes);
        frmMain& w = start();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(w.ClockView().Adjust(), c.adjust);
        EXPECT_EQ(w.mnuPopupAlwaysontop.Checked(), c.onTop);
        EXPECT_EQ(w.mnuPopupHideRealDatetime.Checked(), c.hideReal);
        EXPECT_EQ(w.cboMoonGate.ListCount(), c.gates);
        if (c.firstGate) {
            EXPECT_EQ(w.cboMoonGate.List(0), c.gates > 0 ? QString::fromUtf8(c.firstGate) : QString());
        }
        EXPECT_EQ(w.lblTessary.BackColor(), c.back);
        EXPECT_EQ(w.pos(), QPoint(0, 0));
        w.tmrTimer_Timer();
        // The offsets in these cases, from -1.5 to 4.5 s, stay well inside the game day, which is
        // 387 s old at this moment, so the title is the same for all.
        EXPECT_EQ(w.Caption(), QStringLiteral("Horaweld(25/40)"));
        EXPECT_EQ(readFileBytes(iniPath()), c.bytes) << "reading never changes the file";

        w.updAdjust.click(false);
        EXPECT_EQ(start().ClockView().Adjust(), c.adjust + 1.5F) << "the stored offset is read at the next start";
    }
}

TEST_F(MainWindow, UnwritableFolderKeepsTheOffsetForThisRun) {
    // A settings folder that cannot exist: its parent is a plain file.
    writeFileBytes(folder + QStringLiteral("plain"), "not a folder");
    // A path below a plain file cannot be created by anyone, root included, so no change of user
    // is needed here.
    folder += QStringLiteral("plain/");
    frmMain& w = start();
    w.updAdjust.click(false);
    w.updAdjust.click(false);
    EXPECT_EQ(w.ClockView().Adjust(), 3.0F);
    w.tmrTimer_Timer();
    EXPECT_EQ(w.lblTessary.Caption(), QStringLiteral("Lughnasadh 04:20 TT"));
    w.show();
    w.close();
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_EQ(readFileBytes(dir.path() + QStringLiteral("/plain")), QByteArray("not a folder"));
}

TEST_F(MainWindow, ReadOnlySettingsKeepTheOffsetForThisRun) {
    struct Case {
        const char* what;
        mode_t folderMode;
        mode_t fileMode;
    };
    // Others get the same rights as the owner, because the user taken on below need not own the
    // files. In the second case the file itself could be written, yet it must stay unchanged too,
    // so the folder's mode alone has to stop the store.
    const Case cases[] = {
        {"a read-only Horaweld.ini", 0777, 0444},
        {"a folder that cannot be written", 0555, 0666},
    };
    const QByteArray old = "[MoonGate]\r\nGate01=A\r\nGate02=B\r\n[Setting]\r\nAdjust=1.5\r\nAlwaysOnTop=0\r\n";
    const QByteArray folderPath = QFile::encodeName(dir.path());
    const QByteArray filePath = QFile::encodeName(iniPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(iniPath(), old);
        ASSERT_EQ(::chmod(filePath.constData(), c.fileMode), 0);
        ASSERT_EQ(::chmod(folderPath.constData(), c.folderMode), 0);
        {
            // Permission bits do not hold root back, so the window runs as an ordinary user within
            // this block. The block ends before the chmod calls below, which need the files'
            // owner.
            OrdinaryUser user;
            if (!user.active()) GTEST_SKIP() << "as root, and unable to become an ordinary user";
            frmMain& w = start();
            w.show();
            EXPECT_EQ(w.cboMoonGate.ListCount(), 2);
            w.updAdjust.click(false);
            w.updAdjust.click(false);
            EXPECT_EQ(w.ClockView().Adjust(), 4.5F);
            w.tmrTimer_Timer();
            EXPECT_EQ(w.lblTessary.Caption(), QStringLiteral("Lughnasadh 04:21 TT")) << "three game minutes ahead";
            w.mnuPopupAlwaysontop.action()->trigger();
            EXPECT_TRUE(w.mnuPopupAlwaysontop.Checked());
            QApplication::processEvents();
            int shown = 0;
            for (const QWidget* top : QApplication::topLevelWidgets()) shown += top->isVisible() ? 1 : 0;
            EXPECT_EQ(shown, 1) << "no message, only the strip";
            w.close();
            EXPECT_FALSE(w.isVisible());
        }
        // Gives the owner write permission on the folder again; without it the temporary folder
        // could not be emptied and removed at the end.
        ASSERT_EQ(::chmod(folderPath.constData(), 0700), 0);
        EXPECT_EQ(readFileBytes(iniPath()), old);
        // Just the one file: no half-written copy may stay behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"Horaweld.ini"});
        ASSERT_EQ(::chmod(filePath.constData(), 0600), 0);
    }
}

TEST_F(MainWindow, HandEditWhileRunningIsSeenAtTheNextRead) {
    writeFileBytes(iniPath(), "[Setting]\r\nAdjust=1.5\r\nAlwaysOnTop=0\r\n");
    frmMain& w = start();
    EXPECT_FALSE(w.mnuPopupAlwaysontop.Checked());
    // Edited in an editor while the clock runs.
    writeFileBytes(iniPath(), "; edited by hand\r\n[Setting]\r\nAdjust=1.5\r\nAlwaysOnTop=1\r\nTop=600\r\n");
    // The command decides from the stored value, which now says on: it turns stay-on-top off.
    w.mnuPopupAlwaysontop.action()->trigger();
    // The tick was off, so a command that merely flipped it would have ended on; off shows that
    // the file was asked.
    EXPECT_FALSE(w.mnuPopupAlwaysontop.Checked());
    EXPECT_EQ(readFileBytes(iniPath()),
              QByteArray("; edited by hand\r\n[Setting]\r\nAdjust=1.5\r\nAlwaysOnTop=0\r\nTop=600\r\n"));
    // The arrows store the offset this run holds, and keep what the hand added.
    w.updAdjust.click(false);
    EXPECT_EQ(readFileBytes(iniPath()),
              QByteArray("; edited by hand\r\n[Setting]\r\nAdjust=3\r\nAlwaysOnTop=0\r\nTop=600\r\n"));
}

}  // namespace
