// The job monitor settings window and the main window's two job commands, on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <memory>

#include "arbeit/clsArbeit.h"
#include "arbeit/frmArbeit.h"
#include "strip/frmMain.h"
#include "common/modCommon.h"
#include "platform/windowing/Animation.h"
#include "platform/windowing/WindowSystem.h"
#include "support/FileBytes.h"

// GoogleTest finds this overload through QString's own namespace, the global one, and uses it to
// print failed comparisons as quoted UTF-8 text. Moved into the unnamed namespace below, it would
// no longer be found.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Gives a test a fresh temporary folder, a fixed clock and, once start() is called, a main window.
// Declaration order matters: main comes last, so it is destroyed before the clock it was given and
// before the folder is removed.
class JobMonitor : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QLatin1Char('/');
    }

    // Builds the main window with a callback that answers "no earlier instance" and runs its
    // start-up. The check is an EXPECT because the ASSERT macros return without a value, which a
    // function returning a reference does not allow.
    frmMain& start() {
        main = std::make_unique<frmMain>(clock, folder, [] { return false; });
        EXPECT_TRUE(main->Form_Load());
        return *main;
    }

    // Opens the settings window with the given game time in the main window's label.
    frmArbeit& open(const char* gameTime) {
        // The command takes the game hour from this label's text, so no tick may come in between:
        // a tick would put the clock's own 04:18 here. The handler is called directly because the
        // menu item is disabled, and triggering its action would do nothing.
        main->lblTessary.setCaption(u8(gameTime));
        main->mnuPopupArbeitSetting_Click();
        frmArbeit* window = main->arbeitWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // QWidget::close() returns false when a window refuses to close, which fails the test. The
    // reference passed in must not be used afterwards.
    static void closeWindow(frmArbeit& window) { EXPECT_TRUE(window.close()); }

    void store(const QString& key, const QString& value) {
        clsIniFile ini = settingsAccess(folder, QStringLiteral("Arbeit"));
        ASSERT_TRUE(ini.SetString(key, value));
    }

    // The fallback "<missing>" tells a key that was never written from one stored as zeros or left
    // empty.
    QString stored(const QString& key, const QString& section = QStringLiteral("Arbeit")) {
        clsIniFile ini = settingsAccess(folder, section);
        return ini.GetString(key, QStringLiteral("<missing>"));
    }

    // In region order, so the list of region n stands at n - 1, as its timetable does in g_Arbeit.
    // The pointers hold only while the window is open.
    static std::array<platform::CheckListBox*, 5> lists(frmArbeit& w) {
        return {&w.lstTi, &w.lstTu, &w.lstDa, &w.lstBa, &w.lstIme};
    }

    static int visibleJobWindows() {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QStringLiteral("frmArbeit") && window->isVisible()) ++count;
        }
        return count;
    }

    QTemporaryDir dir;
    QString folder;
    platform::FixedClock clock{2005, 10, 6, 52227.0};
    std::unique_ptr<frmMain> main;
};

TEST_F(JobMonitor, StartUpCreatesTheFiveTimetablesAndCloseReleasesThem) {
    frmMain& w = start();
    w.tmrTimer_Timer();
    // The timetables only: no window of the monitor is made while its items stay disabled.
    for (const QWidget* widget : QApplication::allWidgets()) {
        EXPECT_NE(widget->objectName(), QStringLiteral("frmArbeit"));
    }
    for (int32_t region = 1; region <= 5; ++region) {
        ASSERT_NE(g_Arbeit[static_cast<size_t>(region - 1)], nullptr);
        EXPECT_EQ(g_Arbeit[static_cast<size_t>(region - 1)]->TownName(), arbeitTownName(region));
    }
    // g_Arbeit is global and outlives the window, so the close has to empty it itself.
    w.close();
    for (const auto& timetable : g_Arbeit) EXPECT_EQ(timetable, nullptr);
}

// The 13 rows stand for game hours 6 to 18, so a label of 12:40 gives hour 12 and row 12 - 6 = 6.
TEST_F(JobMonitor, OpensAtGameHour12WithRow6CurrentInEveryList) {
    frmMain& w = start();
    frmArbeit& a = open("Samhain 12:40 TT");
    EXPECT_EQ(w.ClockView().TessaryHour(), 12);
    EXPECT_EQ(a.Caption(), u8("アルバイト監視設定"));
    const char* const towns[] = {"ティルコネイル", "トゥガルドアイル", "ダンバートン", "バンホール", "イメンマハ"};
    const std::array<platform::Frame*, 5> frames = {&a.fraTi, &a.fraTu, &a.fraDa, &a.fraBa, &a.fraIme};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(towns[i]);
        EXPECT_EQ(frames[i]->Caption(), u8(towns[i]));
        platform::CheckListBox& list = *lists(a)[i];
        EXPECT_EQ(list.parentWidget(), frames[i]);
        EXPECT_EQ(list.ListCount(), 13);
        EXPECT_EQ(list.ListIndex(), 6);
        for (int32_t row = 0; row < 13; ++row) EXPECT_FALSE(list.Selected(row)) << row;
    }
    EXPECT_EQ(a.lstTi.List(6), u8("食聖鍛"));
    // With nothing stored: トゥガルドアイル has "---" everywhere but hour 7.
    for (int32_t row = 0; row < 13; ++row) EXPECT_EQ(a.lstTu.List(row), row == 1 ? u8("木") : u8("---")) << row;
    // The toolkit's place: the centre of the screen, as near as the frame, unknown before showing, allows.
    const QPoint centre = a.frameGeometry().center();
    const QPoint screen = QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE((centre - screen).manhattanLength(), 16);
}

TEST_F(JobMonitor, HoursWithoutARowAndALabelWithoutDigitsGiveNoCurrentRow) {
    struct Case {
        const char* label;
        int16_t hour;
    };
    // Both edges of the range: hours 5 and 19 give row -1, hours 6 and 18 give rows 0 and 12. A
    // label without digits reads as hour 0, which has no row either.
    const Case cases[] = {
        {"Beltane 05:59 TT", 5}, {"Beltane 19:00 TT", 19}, {"--- --:--:--", 0},
        {"Imbolic 06:00 TT", 6}, {"Imbolic 18:59 TT", 18},
    };
    frmMain& w = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        frmArbeit& a = open(c.label);
        EXPECT_EQ(w.ClockView().TessaryHour(), c.hour);
        const int32_t row = ArbeitSchedule::Holds(c.hour) ? c.hour - 6 : -1;
        for (platform::CheckListBox* list : lists(a)) EXPECT_EQ(list->ListIndex(), row);
        // Needed before the next case: opening an already open window does not reload it, and the
        // first case's row would stay.
        closeWindow(a);
    }
}

TEST_F(JobMonitor, OpeningWhileOpenMakesNoSecondWindowAndDoesNotReload) {
    frmMain& w = start();
    frmArbeit& a = open("Samhain 12:40 TT");
    a.lstTi.setSelected(1, true);
    frmArbeit& again = open("Alban Eiler 07:05 TT");
    EXPECT_EQ(&again, &a);
    EXPECT_EQ(visibleJobWindows(), 1);
    EXPECT_EQ(w.ClockView().TessaryHour(), 7);  // the command still reads the hour
    EXPECT_EQ(a.lstTi.ListCount(), 13);
    EXPECT_TRUE(a.lstTi.Selected(1));
    // Hour 7 would give row 1; the row from the first opening stays.
    EXPECT_EQ(a.lstDa.ListIndex(), 6);
}

TEST_F(JobMonitor, ClosingWithoutChangesRewritesAllFiveKeys) {
    frmMain& w = start();
    closeWindow(open("Samhain 12:40 TT"));
    for (int32_t region = 1; region <= 5; ++region) {
        // One character per row, 13 in all, under the town's name. Closing writes the keys even
        // when nothing was ticked.
        EXPECT_EQ(stored(arbeitTownName(region)), QStringLiteral("0000000000000")) << region;
    }
    EXPECT_EQ(w.arbeitWindow(), nullptr);
    EXPECT_EQ(visibleJobWindows(), 0);
}

TEST_F(JobMonitor, TicksReachTheTimetablesAndTheFileOnClose) {
    writeFileBytes(settingsFilePath(folder), QByteArray());
    frmMain& w = start();
    frmArbeit& a = open("Samhain 12:40 TT");
    a.lstTi.setSelected(1, true);  // hour 7, a job
    a.lstTu.setSelected(0, true);  // hour 6, "---"
    a.lstIme.setSelected(6, true);
    // Nothing is stored while the window is open.
    EXPECT_EQ(stored(u8("ティルコネイル")), QStringLiteral("<missing>"));
    closeWindow(a);
    EXPECT_EQ(stored(u8("ティルコネイル")), QStringLiteral("0100000000000"));
    EXPECT_EQ(stored(u8("トゥガルドアイル")), QStringLiteral("0000000000000"));
    EXPECT_EQ(stored(u8("イメンマハ")), QStringLiteral("0000001000000"));
    QString text;
    // The close must also reach the timetables in memory: hour 7 is now marked, so Announce
    // returns true and fills text with the town and its jobs.
    EXPECT_TRUE(g_Arbeit[0]->Announce(7, text));
    EXPECT_EQ(text, u8("ティルコネイル：羊飼いの少年/旅館/雑貨屋"));

    // A fresh window loads from the timetables: the job row ticked, the "---" row not.
    frmArbeit& reopened = open("Samhain 12:40 TT");
    EXPECT_TRUE(reopened.lstTi.Selected(1));
    EXPECT_FALSE(reopened.lstTu.Selected(0));
    EXPECT_TRUE(reopened.lstIme.Selected(6));
    (void)w;
}

TEST_F(JobMonitor, StoredMarksShowAsTicks) {
    // The position in the value is the row: these seven characters tick rows 0 and 6, hours 6 and
    // 12. They are stored before start(), so that start-up can find them.
    store(u8("ダンバートン"), QStringLiteral("1000001"));
    store(u8("トゥガルドアイル"), QStringLiteral("1"));
    start();
    frmArbeit& a = open("Samhain 12:40 TT");
    EXPECT_TRUE(a.lstDa.Selected(0));
    EXPECT_TRUE(a.lstDa.Selected(6));
    EXPECT_FALSE(a.lstDa.Selected(1));
    // A mark stored at an hour without a job shows ticked, and is stored as "0" at the next close.
    EXPECT_TRUE(a.lstTu.Selected(0));
    closeWindow(a);
    EXPECT_EQ(stored(u8("トゥガルドアイル")), QStringLiteral("0000000000000"));
}

TEST_F(JobMonitor, MainWindowCloseStoresTheTicksOfAnOpenWindow) {
    frmMain& w = start();
    frmArbeit& a = open("Samhain 12:40 TT");
    a.lstBa.setSelected(5, true);  // hour 11, "堀"
    // The ticks live in the open window's lists until it closes. The main window's close therefore
    // has to store them before it releases the timetables; in the other order the tick in row 5
    // would be lost.
    w.close();
    EXPECT_EQ(stored(u8("バンホール")), QStringLiteral("0000010000000"));
    EXPECT_EQ(stored(u8("ティルコネイル")), QStringLiteral("0000000000000"));
    for (const auto& timetable : g_Arbeit) EXPECT_EQ(timetable, nullptr);
    EXPECT_EQ(visibleJobWindows(), 0);
}

TEST_F(JobMonitor, ToggleStoresOneThenZero) {
    frmMain& w = start();
    EXPECT_FALSE(w.mnuPopupArbeitCheck.Checked());
    w.mnuPopupArbeitCheck_Click();
    EXPECT_TRUE(w.mnuPopupArbeitCheck.Checked());
    EXPECT_EQ(stored(QStringLiteral("Check")), QStringLiteral("1"));
    w.mnuPopupArbeitCheck_Click();
    EXPECT_FALSE(w.mnuPopupArbeitCheck.Checked());
    EXPECT_EQ(stored(QStringLiteral("Check")), QStringLiteral("0"));
}

TEST_F(JobMonitor, LoadArbeitCheckReadsTheStoredFlag) {
    struct Case {
        const char* what;
        const char* file;
        bool ticked;
    };
    // The value is compared as a number with 1: "1.0" counts as on, while 2, an empty value and
    // letters count as off.
    const Case cases[] = {
        {"1", "[Arbeit]\r\nCheck=1\r\n", true},
        {"0", "[Arbeit]\r\nCheck=0\r\n", false},
        {"empty value", "[Arbeit]\r\nCheck=\r\n", false},
        {"missing key", "[Arbeit]\r\n", false},
        {"no file", nullptr, false},
        {"1 with a fraction", "[Arbeit]\r\nCheck=1.0\r\n", true},
        {"2", "[Arbeit]\r\nCheck=2\r\n", false},
        {"letters", "[Arbeit]\r\nCheck=on\r\n", false},
    };
    frmMain& w = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a file, so the "no file" case does not see the one before. The
        // window stays the same, which shows that the flag is read from the file at each call.
        QFile::remove(settingsFilePath(folder));
        if (c.file) writeFileBytes(settingsFilePath(folder), c.file);
        // From the opposite tick, so a procedure that leaves the tick alone fails.
        w.mnuPopupArbeitCheck.setChecked(!c.ticked);
        EXPECT_EQ(w.LoadArbeitCheck(), c.ticked);
        EXPECT_EQ(w.mnuPopupArbeitCheck.Checked(), c.ticked);
    }
}

// Runs the tick, both commands and the flag's loading in between, since any of them could have
// switched the items on.
TEST_F(JobMonitor, MenuItemsStayDisabledThroughTheRun) {
    frmMain& w = start();
    w.tmrTimer_Timer();
    closeWindow(open("Samhain 12:40 TT"));
    w.mnuPopupArbeitCheck_Click();
    w.LoadArbeitCheck();
    w.tmrTimer_Timer();
    EXPECT_FALSE(w.mnuPopupArbeitSetting.Enabled());
    EXPECT_FALSE(w.mnuPopupArbeitCheck.Enabled());
    // A disabled item does not run its command.
    w.mnuPopupArbeitSetting.action()->trigger();
    EXPECT_EQ(w.arbeitWindow(), nullptr);
}

TEST_F(JobMonitor, OffscreenDesktopShowsNoAnimationAndHasNoTray) {
    start();
    platform::RECT tray{};
    EXPECT_FALSE(platform::FindNotificationArea(tray));
    frmArbeit& a = open("Samhain 12:40 TT");
    EXPECT_FALSE(platform::DrawAnimatedRects(a, platform::IDANI_CAPTION, {0, 0, 0, 0}, {10, 10, 100, 100}));
    closeWindow(a);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_NE(window->objectName(), QStringLiteral("AnimatedRect"));
    }
}

}  // namespace
