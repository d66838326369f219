#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "clock/GameClock.h"
#include "clock/GameClockView.h"
#include "common/modCommon.h"
#include "platform/windowing/Form.h"
#include "strip/frmMain.h"
#include "info/frmWDDescription.h"
#include "moongate/frmMoongateList.h"
#include "support/FakeDesktop.h"
#include "support/FileBytes.h"
#include "support/PaintCounter.h"

namespace {

QByteArray moonGateSection(const QList<QByteArray>& entries) {
    QByteArray text = "[MoonGate]\r\n";
    for (const QByteArray& entry : entries) text += entry + "\r\n";
    return text;
}

QList<QByteArray> entriesP(int count) {
    QList<QByteArray> entries;
    for (int i = 1; i <= count; ++i)
        entries.append(QByteArray("Gate") + QByteArray::number(i) + "=P" + QByteArray::number(i));
    return entries;
}

int visibleTimetables() {
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("frmMoongateList") && window->isVisible()) ++count;
    }
    return count;
}

class Timetable : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QLatin1Char('/');
    }

    void TearDown() override {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The main window, ticked once, and a timetable opened through its command, after its first pass.
    frmMoongateList& open(const QList<QByteArray>& entries, double seconds, const QByteArray& head = {}) {
        writeFileBytes(settingsFilePath(folder), head + moonGateSection(entries));
        clock.set(2005, 7, 21, seconds);
        main = std::make_unique<frmMain>(clock, folder, [] { return false; }, desktop);
        main->Form_Load();
        main->tmrTimer.setEnabled(false);
        main->tmrTimer_Timer();
        main->mnuPopupMoongateList_Click();
        frmMoongateList& list = *main->windows().timetable();
        list.tmrOnceTimer_Timer();
        return list;
    }

    // Moves the fake clock on; the main window ticks and the timetable passes, as on the message loop.
    void at(frmMoongateList& list, double seconds) {
        clock.set(2005, 7, 21, seconds);
        main->tmrTimer_Timer();
        list.tmrPassTimer_Timer();
    }

    QTemporaryDir dir;
    QString folder;
    platform::FixedClock clock{2005, 7, 21, 0.0};
    // Both windows in sight, shown or not.
    FakeDesktop desktop;
    std::unique_ptr<frmMain> main;
};

struct Row {
    const char* opening;
    const char* closing;
    const char* destination;
};

void expectRow(const frmMoongateList& list, size_t i, const Row& row) {
    SCOPED_TRACE(testing::Message() << "row " << i);
    EXPECT_EQ(list.lblOpen[i]->Caption(), QString::fromUtf8(row.opening));
    EXPECT_EQ(list.lblFrom[i]->Caption(), QStringLiteral(" ～ "));
    EXPECT_EQ(list.lblClose[i]->Caption(), QString::fromUtf8(row.closing));
    EXPECT_EQ(list.lblMoongate[i]->Caption(), QString::fromUtf8(row.destination));
}

TEST_F(Timetable, ShowsTheNextFortyGatesAtChosenMoments) {
    struct Case {
        const char* what;
        double seconds;
        const char* title;
        Row row1;
        Row row2;
        Row row40;
    };
    const Case cases[] = {
        {"12:00:00, before game 06:00",
         43200,
         "ムーンゲートリスト - 07/21 12:00:00",
         {" OPENED", "12:09", "P14"},
         {" 07/21 12:27", "12:45", "P15"},
         {" 07/22 11:15", "11:33", "P11"}},
        {"12:10:00, after game 06:00",
         43800,
         "ムーンゲートリスト - 07/21 12:10:00",
         {" 07/21 12:27", "12:45", "P15"},
         {" 07/21 13:03", "13:21", "P16"},
         {" 07/22 11:51", "12:09", "P12"}},
        {"12:30:00, after game 18:00",
         45000,
         "ムーンゲートリスト - 07/21 12:30:00",
         {" OPENED", "12:45", "P15"},
         {" 07/21 13:03", "13:21", "P16"},
         {" 07/22 11:51", "12:09", "P12"}},
        {"00:05:00, day 1 before game 06:00",
         300,
         "ムーンゲートリスト - 07/21 00:05:00",
         {" OPENED", "00:09", "P15"},
         {" 07/21 00:27", "00:45", "P16"},
         {" 07/21 23:15", "23:33", "P12"}},
        {"23:40:00, day 40 after game 06:00",
         85200,
         "ムーンゲートリスト - 07/21 23:40:00",
         {" 07/21 23:51", "00:09", "P13"},
         {" 07/22 00:27", "00:45", "P14"},
         {" 07/22 23:15", "23:33", "P10"}},
        {"23:55:00, day 40 after game 18:00",
         86100,
         "ムーンゲートリスト - 07/21 23:55:00",
         {" OPENED", "00:09", "P13"},
         {" 07/22 00:27", "00:45", "P14"},
         {" 07/22 23:15", "23:33", "P10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmMoongateList& list = open(entriesP(21), c.seconds);
        EXPECT_EQ(list.Caption(), QString::fromUtf8(c.title));
        expectRow(list, 1, c.row1);
        expectRow(list, 2, c.row2);
        expectRow(list, 40, c.row40);
    }
}

// After a calibration to Adjust 266.37 the strip turns to "開門中" at 15:58:33 by the computer's clock, the
// clock its real date shows; the timetable names that minute for the opening and 16:16 for the closing, and its
// title runs on the same clock.
TEST_F(Timetable, AfterACalibrationTheRowsAreOnTheStripsRealClock) {
    frmMoongateList& list = open(entriesP(21), 15 * 3600.0 + 50 * 60, "[Setting]\r\nAdjust=266.37\r\n");
    EXPECT_EQ(list.Caption(), QStringLiteral("ムーンゲートリスト - 07/21 15:50:00"));
    expectRow(list, 1, {" 07/21 15:58", "16:16", "P21"});
    expectRow(list, 2, {" 07/21 16:34", "16:52", "P1"});
    expectRow(list, 40, {" 07/22 15:22", "15:40", "P18"});
    at(list, 57513.60);
    EXPECT_EQ(main->lblMoonGateLabel.Caption(), QStringLiteral("次は..."));
    expectRow(list, 1, {" 07/21 15:58", "16:16", "P21"});
    at(list, 57513.63);
    EXPECT_EQ(main->lblMoonGateLabel.Caption(), QStringLiteral("開門中"));
    EXPECT_TRUE(main->lblReal.Caption().endsWith(QStringLiteral(" 15:58:33"))) << main->lblReal.Caption().toStdString();
    expectRow(list, 1, {" OPENED", "16:16", "P21"});
    EXPECT_EQ(main->lblMoongate.Caption(), QStringLiteral("P21"));
    // It closes in the second 16:16:33.
    at(list, 58593.60);
    EXPECT_EQ(main->lblMoonGateLabel.Caption(), QStringLiteral("開門中"));
    at(list, 58593.63);
    EXPECT_EQ(main->lblMoonGateLabel.Caption(), QStringLiteral("次は..."));
    EXPECT_TRUE(main->lblReal.Caption().endsWith(QStringLiteral(" 16:16:33")));
    expectRow(list, 1, {" 07/21 16:34", "16:52", "P1"});
}

TEST_F(Timetable, StaysCurrentAsTheClockMovesOn) {
    frmMoongateList& list = open(entriesP(21), 43200);
    // From the gate still open to the gate of this game day, waiting and then open, and the title each second.
    at(list, 43741);
    EXPECT_EQ(list.Caption(), QStringLiteral("ムーンゲートリスト - 07/21 12:09:01"));
    expectRow(list, 1, {" 07/21 12:27", "12:45", "P15"});
    expectRow(list, 2, {" 07/21 13:03", "13:21", "P16"});
    at(list, 44821);
    expectRow(list, 1, {" OPENED", "12:45", "P15"});
    expectRow(list, 40, {" 07/22 11:51", "12:09", "P12"});
}

TEST_F(Timetable, AClickHighlightsEveryRowOfItsDestinationUntilRowOneTurns) {
    frmMoongateList& list = open(entriesP(21), 43200);
    const int32_t back = GetBackColor(folder);
    const int32_t fore = GetForeColor(folder);
    QTest::mouseClick(list.lblMoongate[2].get(), Qt::LeftButton);
    for (size_t i = 1; i <= 40; ++i) {
        const bool lit = i == 2 || i == 23;
        for (const auto* array : {&list.lblOpen, &list.lblFrom, &list.lblClose, &list.lblMoongate}) {
            SCOPED_TRACE(testing::Message() << "row " << i);
            EXPECT_EQ((*array)[i]->BackColor(), lit ? fore : back);
            EXPECT_EQ((*array)[i]->ForeColor(), lit ? back : fore);
        }
    }
    // Passes before row 1 turns keep the highlight.
    at(list, 43739);
    EXPECT_EQ(list.lblClose[23]->BackColor(), fore);
    at(list, 43740);
    for (size_t i = 0; i <= 40; ++i) {
        for (const auto* array : {&list.lblOpen, &list.lblFrom, &list.lblClose, &list.lblMoongate}) {
            EXPECT_EQ((*array)[i]->BackColor(), back) << "row " << i;
            EXPECT_EQ((*array)[i]->ForeColor(), fore) << "row " << i;
        }
    }
}

TEST_F(Timetable, UsesTheFirstTwentyOneNamesWholeAfterTheFirstEqualsSign) {
    QList<QByteArray> entries = entriesP(25);
    entries[0] = "g=Alpha=Beta";
    frmMoongateList& list = open(entries, 43200);
    QStringList shown;
    for (size_t i = 1; i <= 40; ++i) shown.append(list.lblMoongate[i]->Caption());
    EXPECT_TRUE(shown.contains(QStringLiteral("Alpha=Beta")));
    EXPECT_TRUE(shown.contains(QStringLiteral("P21")));
    for (const char* never : {"P22", "P23", "P24", "P25", "Alpha", "g"}) {
        EXPECT_FALSE(shown.contains(QString::fromLatin1(never))) << never;
    }
}

// Each opening of the timetable reads the names afresh; the strip keeps the list it read at start-up.
TEST_F(Timetable, ReadsTheNamesAtEachOpeningTheStripAtStartUp) {
    frmMoongateList& first = open(entriesP(21), 43200);
    EXPECT_EQ(first.lblMoongate[1]->Caption(), QStringLiteral("P14"));
    QList<QByteArray> edited = entriesP(21);
    edited[13] = "Gate14=Edited=Twice";
    writeFileBytes(settingsFilePath(folder), moonGateSection(edited));
    at(first, 43201);
    EXPECT_EQ(first.lblMoongate[1]->Caption(), QStringLiteral("P14")) << "an open timetable keeps its names";
    main->mnuPopupMoongateList_Click();
    frmMoongateList& second = *main->windows().timetable();
    second.tmrOnceTimer_Timer();
    EXPECT_EQ(second.lblMoongate[1]->Caption(), QStringLiteral("Edited=Twice"));
    main->tmrTimer_Timer();
    EXPECT_EQ(main->lblMoongate.Caption(), QStringLiteral("P14"));
}

TEST_F(Timetable, RowsBeyondAShortListShowNoName) {
    frmMoongateList& list = open(entriesP(5), 43200);
    // Row 1 is position 13, row 9 position 0.
    EXPECT_EQ(list.lblMoongate[1]->Caption(), QString());
    EXPECT_EQ(list.lblMoongate[9]->Caption(), QStringLiteral("P1"));
    EXPECT_EQ(list.lblMoongate[13]->Caption(), QStringLiteral("P5"));
    EXPECT_EQ(list.lblMoongate[14]->Caption(), QString());
    EXPECT_EQ(list.lblOpen[14]->Caption(), QStringLiteral(" 07/21 19:39"));
}

TEST_F(Timetable, APassThatChangesNothingRepaintsNothing) {
    // Japanese names, as users have them: laid out in full, not from the glyph cache.
    QList<QByteArray> entries;
    for (int i = 1; i <= 21; ++i)
        entries.append("Gate" + QByteArray::number(i) + "=\x83\x51\x81\x5B\x83\x67" + QByteArray::number(i));
    frmMoongateList& list = open(entries, 43200);
    ASSERT_EQ(list.lblMoongate[1]->Caption(), QStringLiteral("ゲート14"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QApplication::processEvents();
    PaintCounter counter;
    for (size_t i = 1; i <= 40; ++i) {
        for (auto* array : {&list.lblOpen, &list.lblFrom, &list.lblClose, &list.lblMoongate})
            counter.watch(*(*array)[i]);
    }
    // The same second again, then a later moment of the same game phase: texts of rows and title stay.
    at(list, 43200.5);
    at(list, 43200.9);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    at(list, 43201);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(list.Caption(), QStringLiteral("ムーンゲートリスト - 07/21 12:00:01"));
    // Row 1 turning repaints the rows it changes.
    at(list, 43740);
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
}

TEST_F(Timetable, PassesRunOnTheirTimerAndStopAtOnceOnClose) {
    frmMoongateList& first = open(entriesP(21), 43200);
    QPointer<frmMoongateList> list(&first);
    EXPECT_TRUE(list->tmrPassTimer.Enabled());
    clock.set(2005, 7, 21, 43205);
    // Each tick of the strip brings a pass with it.
    main->tmrTimer.setEnabled(true);
    main->tmrTimer.fireNow();
    EXPECT_EQ(list->Caption(), QStringLiteral("ムーンゲートリスト - 07/21 12:00:05"));

    // Between the strip's ticks the pass timer wakes by itself for game 06:00, when the first row turns.
    main->tmrTimer.setEnabled(false);
    clock.set(2005, 7, 21, 43739.9);
    list->tmrPassTimer.fireNow();
    EXPECT_EQ(list->lblOpen[1]->Caption(), QStringLiteral(" OPENED"));
    clock.set(2005, 7, 21, 43740.2);
    QTest::qWait(300);
    EXPECT_EQ(list->lblOpen[1]->Caption(), QStringLiteral(" 07/21 12:27"));
    list->close();
    ASSERT_FALSE(list.isNull());
    EXPECT_FALSE(list->tmrPassTimer.Enabled());
    EXPECT_FALSE(list->tmrOnceTimer.Enabled());
    QTest::qWait(150);
    EXPECT_TRUE(list.isNull());
    EXPECT_EQ(main->windows().timetable(), nullptr);
    EXPECT_EQ(visibleTimetables(), 0);
    // The main window goes on ticking.
    main->tmrTimer_Timer();
    EXPECT_EQ(main->ClockView().TessaryDay(), 21);
}

TEST_F(Timetable, ClosingTheMainWindowUnloadsAnOpenTimetable) {
    QPointer<frmMoongateList> list(&open(entriesP(21), 43200));
    main->close();
    ASSERT_FALSE(list.isNull());
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(list->tmrPassTimer.Enabled());
    QTest::qWait(150);
    EXPECT_TRUE(list.isNull());
    EXPECT_EQ(visibleTimetables(), 0);
}

TEST_F(Timetable, ChoosingTheCommandTwiceLeavesOneFreshWindow) {
    frmMoongateList& first = open(entriesP(21), 43200);
    QPointer<frmMoongateList> old(&first);
    main->mnuPopupMoongateList_Click();
    EXPECT_TRUE(old.isNull());
    frmMoongateList* fresh = main->windows().timetable();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(visibleTimetables(), 1);
    // Freshly loaded: its first pass has not run yet.
    EXPECT_EQ(fresh->Caption(), QStringLiteral("リアル24時間分のムーンゲート"));
    EXPECT_EQ(fresh->lblOpen[1]->Caption(), QString());
    QTest::qWait(200);
    EXPECT_EQ(fresh->Caption(), QStringLiteral("ムーンゲートリスト - 07/21 12:00:00"));
    EXPECT_TRUE(fresh->tmrPassTimer.Enabled());
}

// A game clock the test moves on by hand, in place of the strip.
class HandClock final : public GameClockView {
  public:
    int16_t TessaryDay() const override { return day; }
    float Adjust() const override { return adjust; }
    int16_t TessaryHour() const override { return 0; }
    int16_t day = 0;
    float adjust = 0.0F;
};

// The alerts' choice held by the test, in place of the strip's.
class HandWatch final : public DestinationWatch {
  public:
    bool isWatched(const QString& name) const override { return watched.contains(name); }
    bool setWatched(const QString& name, bool on) override {
        if (on) {
            watched << name;
        } else {
            watched.removeAll(name);
        }
        emit changed();
        return true;
    }
    void showSettings() override { ++settingsShown; }
    QStringList watched;
    int settingsShown = 0;
};

// The timetable needs no strip: it reads the day and the offset from the game clock it is given and passes when
// that clock moves on.
TEST(TimetableOnItsOwn, FollowsTheGameClockItIsGiven) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    writeFileBytes(settingsFilePath(folder), moonGateSection(entriesP(21)));
    platform::FixedClock clock(2005, 7, 21, 43200.0);
    HandClock game;
    game.day = GameClock::at(43200.0F, 0.0F).day;
    HandWatch watch;
    platform::Form owner;
    const FakeDesktop desktop;
    QPointer<frmMoongateList> list = new frmMoongateList(owner, game, watch, clock, folder, desktop);
    list->Form_Load();
    list->tmrOnceTimer_Timer();
    EXPECT_EQ(list->lblOpen[1]->Caption(), QStringLiteral(" OPENED"));
    EXPECT_EQ(list->lblMoongate[1]->Caption(), QStringLiteral("P14"));

    // A new second shows with the clock's next move, not before.
    clock.set(2005, 7, 21, 43205.0);
    EXPECT_EQ(list->Caption(), QStringLiteral("ムーンゲートリスト - 07/21 12:00:00"));
    emit game.movedOn();
    EXPECT_EQ(list->Caption(), QStringLiteral("ムーンゲートリスト - 07/21 12:00:05"));

    // Ten minutes of offset carry the clock past game 06:00: row 1 is the gate that opens next, at game 18:00,
    // which the computer's clock reaches ten minutes before 12:27.
    game.adjust = 600.0F;
    game.day = GameClock::at(43205.0F, game.adjust).day;
    emit game.movedOn();
    EXPECT_EQ(list->lblOpen[1]->Caption(), QStringLiteral(" 07/21 12:17"));
    EXPECT_EQ(list->lblMoongate[1]->Caption(), QStringLiteral("P15"));

    // Closed, it passes no more.
    list->close();
    ASSERT_FALSE(list.isNull());
    clock.set(2005, 7, 21, 43210.0);
    emit game.movedOn();
    EXPECT_EQ(list->Caption(), QStringLiteral("ムーンゲートリスト - 07/21 12:00:05"));
    delete list;
}

// The toolkit caches the pictures of an icon under the icon's identity; a fresh icon for every timetable opened
// would leave one more picture in that cache each time (the soak saw 16 KB a window).
TEST_F(Timetable, EveryWindowOpenedSharesTheOneProgramIcon) {
    const qint64 first = open(entriesP(21), 43200).windowIcon().cacheKey();
    EXPECT_FALSE(main->windowIcon().isNull());
    EXPECT_EQ(main->windowIcon().cacheKey(), first);
    main->mnuPopupMoongateList_Click();
    ASSERT_NE(main->windows().timetable(), nullptr);
    EXPECT_EQ(main->windows().timetable()->windowIcon().cacheKey(), first);
    main->mnuPopupWeekdayEffect_Click();
    ASSERT_NE(main->windows().weekdayPopup(), nullptr);
    EXPECT_EQ(main->windows().weekdayPopup()->windowIcon().cacheKey(), first);
}

}  // namespace
