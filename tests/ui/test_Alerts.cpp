#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "alerts/clsAlerts.h"
#include "alerts/frmAlertNotice.h"
#include "alerts/frmAlertSetting.h"
#include "moongate/frmMoongateList.h"
#include "clock/WakeSchedule.h"
#include "common/modCommon.h"
#include "platform/Colours.h"
#include "platform/Notifications.h"
#include "strip/frmMain.h"
#include "support/FakeDesktop.h"
#include "support/FileBytes.h"
#include "support/SettingsFolderTest.h"

namespace {

// A notification server that keeps what it was handed, and answers with an id or, when told to, with an error.
class FakeServer final : public platform::NotificationServer {
  public:
    void Notify(const platform::NotificationRequest& request, QObject*,
                std::function<void(const platform::NotificationResult&)> done) override {
        requests.push_back(request);
        if (fails) {
            done({std::nullopt, QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown: gone")});
        } else {
            done({nextId++, QString()});
        }
    }
    void Close(uint32_t id) override { closed.push_back(id); }

    std::vector<platform::NotificationRequest> requests;
    std::vector<uint32_t> closed;
    bool fails = false;
    uint32_t nextId = 41;
};

QByteArray destinations(int count) {
    QByteArray text = "[MoonGate]\r\n";
    for (int i = 1; i <= count; ++i) text += "Gate" + QByteArray::number(i) + "=P" + QByteArray::number(i) + "\r\n";
    return text;
}

// On 2005-07-21 the gate of P17 opens at 13:39:00 and closes at 13:57:00 on the game clock's real day; with the
// offset of 4.37 s below it opens 4.37 s sooner by the computer's clock, at 13:38:55, which the notices name.
constexpr double kOpens = 13 * 3600.0 + 39 * 60 - 4.37;
constexpr double kCloses = kOpens + 1080.0;
const QString kBefore = QStringLiteral("13:38 に開門（あと 3 分）、13:56 に閉門");
const QString kOpen = QStringLiteral("開門中、13:56 に閉門（あと 18 分）");

class Alerts : public SettingsFolderTest {
  protected:
    void TearDown() override {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SettingsFolderTest::TearDown();
    }

    frmMain& start(const QByteArray& alertSection, double seconds, int count = 21) {
        writeFileBytes(iniPath(), "[Setting]\r\nAdjust=4.37\r\n" + destinations(count) + alertSection);
        clock.set(2005, 7, 21, seconds);
        main = std::make_unique<frmMain>(clock, folder, [] { return false; }, desktop);
        main->alerts().setServer(server);
        EXPECT_TRUE(main->Form_Load());
        return *main;
    }

    // The clock stands at a moment and the strip's timer fires, as it does when its moment has come.
    void tickAt(double seconds) {
        clock.set(2005, 7, 21, seconds);
        main->tmrTimer.fireNow();
    }

    platform::FixedClock clock{2005, 7, 21, 0.0};
    FakeDesktop desktop;
    FakeServer server;
    std::unique_ptr<frmMain> main;
};

// The strip sleeps from moment to moment as it does on the message loop, and the notice goes out on the first
// wake at or after its moment, within 100 ms of it: the lead's moment lies on a game minute of the strip, the
// opening 4.37 s off the timetable's whole minute. The open notice takes the first one's place.
TEST_F(Alerts, TheStripWakesForEachMomentAndTheOpenNoticeReplacesTheFirst) {
    frmMain& strip = start("[Alert]\r\nWatch1=\"P17\"\r\n", kOpens - 180.0 - 1.3);
    strip.tmrTimer.fireNow();
    // Wakes at the strip's moments until the count of notices grows; the moment of that wake.
    const auto wakeUntilNotice = [&](double limit) {
        const size_t before = server.requests.size();
        for (int wakes = 0; wakes < 100; ++wakes) {
            const double next = strip.nextTickMoment();
            if (next > limit) break;
            tickAt(next);
            if (server.requests.size() > before) return next;
        }
        return -1.0;
    };
    const double first = wakeUntilNotice(kOpens - 170.0);
    EXPECT_GE(first, kOpens - 180.0 - 1e-6);
    EXPECT_LT(first, kOpens - 180.0 + 0.1);
    ASSERT_EQ(server.requests.size(), 1U);
    EXPECT_EQ(server.requests[0].summary, QStringLiteral("ムーンゲート: P17"));
    EXPECT_EQ(server.requests[0].body, kBefore);
    EXPECT_EQ(server.requests[0].replaces, 0U);
    EXPECT_FALSE(server.requests[0].sound);
    // Until the opening only the strip's own seconds.
    EXPECT_DOUBLE_EQ(strip.nextTickMoment(), nextStripChange(first, 4.37F));

    tickAt(kOpens - 2.0);
    const double second = wakeUntilNotice(kOpens + 10.0);
    EXPECT_GE(second, kOpens - 1e-6);
    EXPECT_LT(second, kOpens + 0.1);
    ASSERT_EQ(server.requests.size(), 2U);
    EXPECT_EQ(server.requests[1].body, kOpen);
    EXPECT_EQ(server.requests[1].replaces, 41U);
    EXPECT_EQ(strip.lblMoonGateLabel.Caption(), QStringLiteral("開門中")) << "the strip shows the gate open too";
    EXPECT_EQ(strip.lblMoongate.Caption(), QStringLiteral("P17"));

    // Nothing more for this opening, however often the strip ticks.
    for (double t = kOpens + 0.1; t < kCloses + 5; t += 60) tickAt(t);
    EXPECT_EQ(server.requests.size(), 2U);
    EXPECT_EQ(main->alerts().NoticeWindow(), nullptr) << "never both";
}

TEST_F(Alerts, WithNothingWatchedTheStripWakesAsBefore) {
    frmMain& strip = start("[Alert]\r\nWatch1=\"Gone from the list\"\r\nLead=5\r\n", kOpens - 300.5);
    for (double t = kOpens - 300.5; t < kOpens + 5; t += 0.25) {
        clock.set(2005, 7, 21, t);
        EXPECT_DOUBLE_EQ(strip.nextTickMoment(), nextStripChange(t, 4.37F));
    }
    tickAt(kOpens - 300.0);
    tickAt(kOpens);
    EXPECT_TRUE(server.requests.empty());
    // The name no longer in the list stays in the file.
    EXPECT_TRUE(readFileBytes(iniPath()).contains("Watch1=\"Gone from the list\""));
}

// After a resume or a clock set by hand (the clock source reports it and the strip ticks at once).
TEST_F(Alerts, AfterAClockStepPassedNoticesComeOnceWhileTheGateIsOpen) {
    start("[Alert]\r\nWatch1=\"P17\"\r\nAtOpening=0\r\n", kOpens - 900.0);
    main->tmrTimer.fireNow();
    clock.jump(2005, 7, 21, kOpens + 300.0);
    ASSERT_EQ(server.requests.size(), 1U);
    EXPECT_EQ(server.requests[0].body, QStringLiteral("開門中、13:56 に閉門（あと 13 分）"));
    clock.jump(2005, 7, 21, kOpens - 200.0);
    clock.jump(2005, 7, 21, kOpens + 10.0);
    EXPECT_EQ(server.requests.size(), 1U) << "never twice for one opening";
    // A closed gate is never announced: the next gate of P17 is 21 gates on.
    clock.jump(2005, 7, 21, kCloses + 1.0);
    EXPECT_EQ(server.requests.size(), 1U);
}

// Without a server the program's own notice shows: above the others, no focus taken, near the bottom right of the
// strip's monitor, for ten seconds or until a click; the failure is told once on stderr.
TEST_F(Alerts, WithoutAServerTheOwnNoticeShowsInstead) {
    desktop.screens = {{{0, 0, 1280, 1024}, {0, 0, 1280, 994}, true},
                       {{1280, 0, 3200, 1080}, {1280, 0, 3200, 1040}, false}};
    server.fails = true;
    start("[Alert]\r\nWatch1=\"P17\"\r\n", kOpens - 181.0);
    main->move(1500, 100);
    testing::internal::CaptureStderr();
    tickAt(kOpens - 180.0);
    frmAlertNotice* notice = main->alerts().NoticeWindow();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->lblSummary.Caption(), QStringLiteral("ムーンゲート: P17"));
    EXPECT_EQ(notice->lblBody.Caption(), kBefore);
    EXPECT_EQ(notice->Caption(), QStringLiteral("ムーンゲート: P17"));
    EXPECT_TRUE(notice->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(notice->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(notice->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(notice->isActiveWindow());
    EXPECT_EQ(notice->screenReaderRole(), platform::ScreenReaderRole::Notification);
    const QRect place = notice->frameGeometry();
    EXPECT_EQ(place.right() + 1 + 16, 3200) << "the second monitor's right edge, a margin inside";
    EXPECT_EQ(place.bottom() + 1 + 16, 1040) << "above its panel";
    EXPECT_TRUE(notice->tmrClose.Enabled());

    // The open notice takes its place in the same window, and the server is not asked in a storm.
    tickAt(kOpens);
    EXPECT_EQ(main->alerts().NoticeWindow(), notice);
    EXPECT_EQ(notice->lblBody.Caption(), kOpen);
    EXPECT_EQ(server.requests.size(), 2U);
    const std::string said = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (size_t at = said.find("horaweld: "); at != std::string::npos; at = said.find("horaweld: ", at + 1)) ++lines;
    EXPECT_EQ(lines, 1U) << said;
    EXPECT_NE(said.find("ServiceUnknown"), std::string::npos) << said;

    notice->tmrClose_Timer();
    EXPECT_EQ(main->alerts().NoticeWindow(), nullptr) << "gone after its ten seconds";

    // A click ends the next one.
    main->alerts().SendTest();
    notice = main->alerts().NoticeWindow();
    ASSERT_NE(notice, nullptr);
    QTest::mouseClick(&notice->lblSummary, Qt::LeftButton);
    EXPECT_EQ(main->alerts().NoticeWindow(), nullptr);
}

TEST(AlertNoticePlace, FollowsTheStripsMonitor) {
    const std::vector<platform::ScreenArea> screens = {{{0, 0, 1280, 1024}, {0, 0, 1280, 994}, true},
                                                       {{-1920, 0, 0, 1080}, {-1920, 30, 0, 1080}, false}};
    const QSize size(320, 68);
    struct Case {
        const char* what;
        QRect strip;
        QPoint place;
    };
    const Case cases[] = {
        {"on the primary monitor", {100, 100, 700, 30}, {1280 - 320 - 16, 994 - 68 - 16}},
        {"on the monitor left of it", {-1500, 500, 700, 30}, {-320 - 16, 1080 - 68 - 16}},
        {"its centre decides, not its corner", {-300, 10, 700, 30}, {1280 - 320 - 16, 994 - 68 - 16}},
        {"off every monitor: the primary one", {5000, 5000, 700, 30}, {1280 - 320 - 16, 994 - 68 - 16}},
    };
    for (const Case& c : cases) EXPECT_EQ(NoticePlace(screens, c.strip, size), c.place) << c.what;
}

// The settings window: every change works at once, is stored at once and is scheduled at once.
TEST_F(Alerts, TheSettingsWindowStoresAndSchedulesEachChoice) {
    frmMain& strip = start("", kOpens - 600.0);
    strip.mnuPopupAlert_Click();
    frmAlertSetting* setting = strip.alertSetting();
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->Caption(), QStringLiteral("開門の通知"));
    ASSERT_EQ(setting->lstDestinations.ListCount(), 21);
    EXPECT_EQ(setting->lstDestinations.List(16), QStringLiteral("P17"));
    EXPECT_FALSE(setting->lblNothing.isVisible());
    EXPECT_EQ(setting->updLead.Value(), 3);
    EXPECT_TRUE(setting->chkAtOpening.Value());
    EXPECT_FALSE(setting->chkSound.Value());

    setting->lstDestinations.setSelected(16, true);  // the user ticks P17
    EXPECT_TRUE(readFileBytes(iniPath()).contains("[Alert]\r\nWatch1=\"P17\"\r\n"));
    EXPECT_NEAR(strip.nextTickMoment(), nextStripChange(kOpens - 600.0, 4.37F), 1e-9) << "its moment is minutes off";
    setting->updLead.setValue(10);
    setting->updLead_Change();
    EXPECT_TRUE(readFileBytes(iniPath()).contains("Lead=10\r\n"));
    // A lead of ten minutes has already begun: the notice is given at once.
    ASSERT_EQ(server.requests.size(), 1U);
    EXPECT_EQ(server.requests[0].body, QStringLiteral("13:38 に開門（あと 10 分）、13:56 に閉門"));
    setting->chkSound.click();
    EXPECT_TRUE(readFileBytes(iniPath()).contains("Sound=1\r\n"));
    setting->chkAtOpening.click();
    EXPECT_TRUE(readFileBytes(iniPath()).contains("AtOpening=0\r\n"));
    EXPECT_TRUE(setting->lblStatus.Caption().isEmpty());
    tickAt(kOpens);
    EXPECT_EQ(server.requests.size(), 1U) << "no second notice chosen";

    setting->cmdTest.click();
    ASSERT_EQ(server.requests.size(), 2U);
    EXPECT_EQ(server.requests[1].summary, QStringLiteral("ムーンゲート: P17"));
    EXPECT_TRUE(server.requests[1].sound);
    EXPECT_EQ(server.requests[1].replaces, 0U);

    // Opening it again brings the same window forward.
    strip.mnuPopupAlert_Click();
    EXPECT_EQ(strip.alertSetting(), setting);
}

TEST_F(Alerts, AReadOnlyFileKeepsTheChoiceForTheRunAndTheWindowSaysSo) {
    frmMain& strip = start("[Alert]\r\nLead=1\r\n", kOpens - 300.0);
    ASSERT_TRUE(QFile::setPermissions(iniPath(), QFileDevice::ReadOwner));
    const QByteArray before = readFileBytes(iniPath());
    strip.mnuPopupAlert_Click();
    frmAlertSetting* setting = strip.alertSetting();
    ASSERT_NE(setting, nullptr);
    EXPECT_TRUE(setting->lblStatus.Caption().isEmpty());
    setting->lstDestinations.setSelected(16, true);
    EXPECT_EQ(setting->lblStatus.Caption(), UnstoredChoiceText());
    EXPECT_EQ(readFileBytes(iniPath()), before);
    tickAt(kOpens - 60.0);
    ASSERT_EQ(server.requests.size(), 1U) << "the choice works for the run";
    EXPECT_EQ(server.requests[0].body, QStringLiteral("13:38 に開門（あと 1 分）、13:56 に閉門"));
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(Alerts, AnEmptyListStillHasTheCommandsAndSaysThereIsNothingToWatch) {
    frmMain& strip = start("[Alert]\r\nWatch1=\"P17\"\r\n", kOpens - 181.0, 0);
    EXPECT_TRUE(strip.mnuPopupAlert.Enabled());
    strip.mnuPopupAlert_Click();
    frmAlertSetting* setting = strip.alertSetting();
    ASSERT_NE(setting, nullptr);
    setting->show();
    EXPECT_FALSE(setting->lstDestinations.isVisible());
    EXPECT_TRUE(setting->lblNothing.isVisible());
    EXPECT_EQ(setting->lblNothing.Caption(), NothingToWatchText());
    tickAt(kOpens - 180.0);
    tickAt(kOpens);
    EXPECT_TRUE(server.requests.empty());
}

// The timetable's marks and its menu. At 13:29 on 2005-07-21 (the offset as above) row 1 is the gate of P17
// that opens at 13:38; each row is the next destination of the rotation, so P17 comes again in row 22, P18 in rows 2
// and 23, P3 in rows 8 and 29 and P5 in rows 10 and 31.
class TimetableAlerts : public Alerts {
  protected:
    frmMoongateList& openTimetable(const QByteArray& alertSection, int count = 21) {
        start(alertSection, kOpens - 600.0, count);
        main->mnuPopupMoongateList_Click();
        frmMoongateList& list = *main->moongateList();
        list.tmrOnceTimer_Timer();
        return list;
    }

    // A right click on row i's destination, as the user makes it.
    static void rightClick(frmMoongateList& list, size_t i) {
        QTest::mouseClick(list.lblMoongate[i].get(), Qt::RightButton);
    }

    // Chooses an item of the open menu with the mouse.
    static void choose(frmMoongateList& list, const platform::MenuItem& item) {
        ASSERT_TRUE(list.mnuDestination.isVisible());
        QTest::mouseClick(&list.mnuDestination, Qt::LeftButton, {},
                          list.mnuDestination.actionGeometry(item.action()).center());
    }
};

// The rows whose mark shows; every mark is the same sign.
std::vector<size_t> markedRows(const frmMoongateList& list) {
    std::vector<size_t> rows;
    for (size_t i = 1; i <= moongate::kTimetableRows; ++i) {
        const QString mark = list.lblWatch[i]->Caption();
        if (mark.isEmpty()) continue;
        EXPECT_EQ(mark, QStringLiteral("●")) << "row " << i;
        rows.push_back(i);
    }
    return rows;
}

// The rows that lead to any of names.
std::vector<size_t> rowsOf(const frmMoongateList& list, const QStringList& names) {
    std::vector<size_t> rows;
    for (size_t i = 1; i <= moongate::kTimetableRows; ++i) {
        if (names.contains(list.lblMoongate[i]->Caption())) rows.push_back(i);
    }
    return rows;
}

using Rows = std::vector<size_t>;

TEST_F(TimetableAlerts, WatchedRowsCarryTheMarkBesideTheHighlightAndFollowEveryChange) {
    frmMoongateList& list = openTimetable("[Alert]\r\nWatch1=\"P17\"\r\nWatch2=\"Gone from the list\"\r\nWatch3=\"P3\"\r\n");
    ASSERT_EQ(list.lblMoongate[1]->Caption(), QStringLiteral("P17"));
    ASSERT_EQ(rowsOf(list, {QStringLiteral("P17")}), (Rows{1, 22}));
    ASSERT_EQ(rowsOf(list, {QStringLiteral("P3")}), (Rows{8, 29}));
    EXPECT_EQ(markedRows(list), (Rows{1, 8, 22, 29}));
    // The mark stands between the closing time and the name, on the row's background.
    EXPECT_GT(list.lblWatch[1]->x(), list.lblClose[1]->x() + list.lblClose[1]->width());
    EXPECT_LE(list.lblWatch[1]->x() + list.lblWatch[1]->width(), list.lblMoongate[1]->x());
    EXPECT_TRUE(list.lblWatch[1]->isVisible());
    EXPECT_LE(list.lblWatch[1]->sizeHint().width(), list.lblWatch[1]->width());

    // The click highlight is what it always was, and the mark goes with its row's colours.
    const int32_t back = GetBackColor(folder);
    const int32_t fore = GetForeColor(folder);
    const auto expectHighlight = [&](const Rows& lit) {
        for (size_t i = 1; i <= moongate::kTimetableRows; ++i) {
            SCOPED_TRACE(testing::Message() << "row " << i);
            const bool on = std::find(lit.begin(), lit.end(), i) != lit.end();
            for (const auto* array : {&list.lblOpen, &list.lblFrom, &list.lblClose, &list.lblWatch, &list.lblMoongate}) {
                EXPECT_EQ((*array)[i]->BackColor(), on ? fore : back);
                EXPECT_EQ((*array)[i]->ForeColor(), on ? back : fore);
            }
        }
    };
    QTest::mouseClick(list.lblMoongate[2].get(), Qt::LeftButton);
    expectHighlight({2, 23});
    QTest::mouseClick(list.lblMoongate[22].get(), Qt::LeftButton);
    expectHighlight({1, 22});
    EXPECT_EQ(markedRows(list), (Rows{1, 8, 22, 29}));

    // A choice in the settings window shows at once, and leaves the highlight as it is.
    main->mnuPopupAlert_Click();
    frmAlertSetting* setting = main->alertSetting();
    ASSERT_NE(setting, nullptr);
    setting->lstDestinations.setSelected(2, false);  // P3
    setting->lstDestinations.setSelected(4, true);   // P5
    EXPECT_EQ(markedRows(list), (Rows{1, 10, 22, 31}));
    expectHighlight({1, 22});

    // As the rows move on, the marks go with the names: once P17's gate has closed, P18 is row 1.
    tickAt(kCloses + 1.0);
    list.tmrPassTimer_Timer();
    ASSERT_EQ(list.lblMoongate[1]->Caption(), QStringLiteral("P18"));
    EXPECT_EQ(markedRows(list), rowsOf(list, {QStringLiteral("P17"), QStringLiteral("P5")}));
    EXPECT_EQ(markedRows(list), (Rows{9, 21, 30}));
}

TEST_F(TimetableAlerts, TheMenuTicksTheRowsDestinationAndChangesTheChoiceAtOnce) {
    frmMoongateList& list = openTimetable("[Alert]\r\nWatch1=\"P17\"\r\n");
    main->mnuPopupAlert_Click();
    frmAlertSetting* setting = main->alertSetting();
    ASSERT_NE(setting, nullptr);
    const int32_t back = GetBackColor(folder);

    rightClick(list, 22);
    ASSERT_TRUE(list.mnuDestination.isVisible());
    QStringList captions;
    for (const QAction* action : list.mnuDestination.actions()) captions << action->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("この行き先の開門を通知する"), QStringLiteral("通知の設定(&T)...")}));
    EXPECT_TRUE(list.mnuDestinationWatch.action()->isCheckable());
    EXPECT_TRUE(list.mnuDestinationWatch.Enabled());
    EXPECT_TRUE(list.mnuDestinationWatch.Checked());
    EXPECT_EQ(list.DestinationMenuName(), QStringLiteral("P17"));
    EXPECT_EQ(list.lblMoongate[22]->BackColor(), back) << "a right click highlights nothing";

    // Unticked: no longer watched, out of the file, unmarked, and unticked in the settings window.
    choose(list, list.mnuDestinationWatch);
    EXPECT_FALSE(list.mnuDestination.isVisible());
    EXPECT_FALSE(main->alerts().Watched(QStringLiteral("P17")));
    EXPECT_FALSE(readFileBytes(iniPath()).contains("Watch1="));
    EXPECT_EQ(markedRows(list), Rows{});
    EXPECT_FALSE(setting->lstDestinations.Selected(16));

    // Another destination, ticked from another of its rows.
    rightClick(list, 2);
    EXPECT_FALSE(list.mnuDestinationWatch.Checked());
    EXPECT_EQ(list.DestinationMenuName(), QStringLiteral("P18"));
    choose(list, list.mnuDestinationWatch);
    EXPECT_TRUE(main->alerts().Watched(QStringLiteral("P18")));
    EXPECT_TRUE(readFileBytes(iniPath()).contains("[Alert]\r\nWatch1=\"P18\"\r\n"));
    EXPECT_EQ(markedRows(list), (Rows{2, 23}));
    EXPECT_TRUE(setting->lstDestinations.Selected(17));
    rightClick(list, 23);
    EXPECT_TRUE(list.mnuDestinationWatch.Checked());
    list.mnuDestination.hide();

    // The new choice is scheduled: P18's notice comes three minutes before its opening, 36 minutes after P17's.
    tickAt(kOpens + 36 * 60 - 180.0);
    ASSERT_EQ(server.requests.size(), 1U);
    EXPECT_EQ(server.requests[0].summary, QStringLiteral("ムーンゲート: P18"));
}

TEST_F(TimetableAlerts, TheSettingsCommandOpensTheStripsSettingsWindow) {
    frmMoongateList& list = openTimetable("");
    EXPECT_EQ(main->alertSetting(), nullptr);
    rightClick(list, 5);
    choose(list, list.mnuDestinationSetting);
    frmAlertSetting* setting = main->alertSetting();
    ASSERT_NE(setting, nullptr);
    EXPECT_TRUE(setting->isVisible());
    EXPECT_EQ(setting->Caption(), QStringLiteral("開門の通知"));
    EXPECT_EQ(markedRows(list), Rows{}) << "opening the settings watches nothing";

    // Through its access key, and again: the same window.
    rightClick(list, 5);
    QTest::keyClick(&list.mnuDestination, Qt::Key_T);
    EXPECT_FALSE(list.mnuDestination.isVisible());
    EXPECT_EQ(main->alertSetting(), setting);
    main->mnuPopupAlert_Click();
    EXPECT_EQ(main->alertSetting(), setting);
}

TEST_F(TimetableAlerts, ARowBeyondAShortListHasNothingToWatch) {
    frmMoongateList& list = openTimetable("", 5);
    // Row 1 is position 16 of the rotation, past the five names.
    ASSERT_EQ(list.lblMoongate[1]->Caption(), QString());
    rightClick(list, 1);
    ASSERT_TRUE(list.mnuDestination.isVisible());
    EXPECT_FALSE(list.mnuDestinationWatch.Enabled());
    EXPECT_FALSE(list.mnuDestinationWatch.Checked());
    EXPECT_TRUE(list.mnuDestinationSetting.Enabled());
    choose(list, list.mnuDestinationWatch);
    EXPECT_TRUE(main->alerts().Choice().watched.isEmpty());
    EXPECT_EQ(markedRows(list), Rows{});
    EXPECT_FALSE(readFileBytes(iniPath()).contains("[Alert]"));
    list.mnuDestination.hide();
}

TEST_F(TimetableAlerts, AReadOnlyFileKeepsTheMarkAndTheAlertForTheRun) {
    frmMoongateList& list = openTimetable("[Alert]\r\nLead=1\r\n");
    ASSERT_TRUE(QFile::setPermissions(iniPath(), QFileDevice::ReadOwner));
    const QByteArray before = readFileBytes(iniPath());
    rightClick(list, 1);
    choose(list, list.mnuDestinationWatch);
    EXPECT_EQ(readFileBytes(iniPath()), before);
    EXPECT_TRUE(main->alerts().Watched(QStringLiteral("P17")));
    EXPECT_EQ(markedRows(list), (Rows{1, 22}));
    rightClick(list, 22);
    EXPECT_TRUE(list.mnuDestinationWatch.Checked());
    list.mnuDestination.hide();
    tickAt(kOpens - 60.0);
    ASSERT_EQ(server.requests.size(), 1U) << "the choice works for the run";
    EXPECT_EQ(server.requests[0].summary, QStringLiteral("ムーンゲート: P17"));
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// What was announced outlives the run: a strip started anew over the same settings file never repeats a notice
// for an opening, and the file is written only when a notice goes out.
class AlertsAcrossRestarts : public Alerts {
  protected:
    // The strip quits and starts again at a moment, over the same file.
    frmMain& restart(double seconds) {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clock.set(2005, 7, 21, seconds);
        main = std::make_unique<frmMain>(clock, folder, [] { return false; }, desktop);
        main->alerts().setServer(server);
        EXPECT_TRUE(main->Form_Load());
        return *main;
    }

    // The openings the file names as announced, as written.
    QList<QByteArray> announced() const {
        const QByteArray bytes = readFileBytes(iniPath());
        const qsizetype at = bytes.indexOf("\r\nAnnounced=");
        if (at < 0) return {};
        const qsizetype from = at + 12;
        return bytes.mid(from, bytes.indexOf("\r\n", from) - from).split(',');
    }
};

TEST_F(AlertsAcrossRestarts, ARestartNeverRepeatsANoticeForAnOpening) {
    start("[Alert]\r\nWatch1=\"P17\"\r\nWatch2=\"P18\"\r\nLead=15\r\n", kOpens - 905.0);
    tickAt(kOpens - 900.0);
    ASSERT_EQ(server.requests.size(), 1U);
    EXPECT_EQ(server.requests[0].body, QStringLiteral("13:38 に開門（あと 15 分）、13:56 に閉門"));
    EXPECT_EQ(announced().size(), 1);

    // Quit and start again inside the lead: the notice before the opening was given.
    restart(kOpens - 480.0);
    tickAt(kOpens - 480.0);
    tickAt(kOpens - 100.0);
    EXPECT_EQ(server.requests.size(), 1U) << server.requests.back().body.toStdString();

    // The notice at the opening was not, and still comes.
    tickAt(kOpens);
    ASSERT_EQ(server.requests.size(), 2U);
    EXPECT_EQ(server.requests[1].body, kOpen);

    // Neither comes again after another restart while the gate is open, nor after one a little before it opened
    // (the clock set back).
    restart(kOpens + 60.0);
    tickAt(kOpens + 60.0);
    restart(kOpens - 60.0);
    tickAt(kOpens - 60.0);
    tickAt(kOpens);
    EXPECT_EQ(server.requests.size(), 2U) << server.requests.back().body.toStdString();

    // The next gate, P18's, is announced as ever.
    const double next = kOpens + 2160.0;
    restart(next - 900.0 - 30.0);
    tickAt(next - 900.0);
    ASSERT_EQ(server.requests.size(), 3U);
    EXPECT_EQ(server.requests[2].summary, QStringLiteral("ムーンゲート: P18"));
    EXPECT_EQ(server.requests[2].body, QStringLiteral("14:14 に開門（あと 15 分）、14:32 に閉門"));
}

// Every gate watched and the longest lead, for six hours: the file changes exactly when a notice goes out, and it
// names only openings that have not closed, so it never grows.
TEST_F(AlertsAcrossRestarts, TheFileChangesOnlyWithANoticeAndKeepsOnlyOpeningsNotClosed) {
    QByteArray watchAll = "[Alert]\r\nLead=60\r\n";
    for (int i = 1; i <= 21; ++i) watchAll += "Watch" + QByteArray::number(i) + "=\"P" + QByteArray::number(i) + "\"\r\n";
    const double from = 8 * 3600.0;
    start(watchAll, from);
    QByteArray bytes = readFileBytes(iniPath());
    size_t notices = 0;
    qsizetype longest = 0;
    for (double t = from; t < from + 6 * 3600.0; t += 45.0) {
        tickAt(t);
        const QByteArray now = readFileBytes(iniPath());
        if (server.requests.size() == notices) {
            EXPECT_EQ(now, bytes) << "written at " << t << " without a notice";
        } else {
            notices = server.requests.size();
            EXPECT_NE(now, bytes) << "a notice at " << t << " left the file as it was";
            const QList<QByteArray> entries = announced();
            longest = std::max(longest, entries.size());
            // A gate is open for 18 minutes and announced an hour before: an open one and two ahead at most.
            EXPECT_LE(entries.size(), 3) << now.toStdString();
        }
        bytes = now;
    }
    EXPECT_GE(notices, 18U);
    EXPECT_EQ(longest, 3);
    // A restart in the middle of it repeats nothing.
    restart(from + 6 * 3600.0);
    tickAt(from + 6 * 3600.0);
    EXPECT_EQ(server.requests.size(), notices);
}

// Offsets a hand-edited file can hold, far beyond a day: the strip, its alerts with every gate watched and the
// timetable run with them (under the sanitizers, every conversion is checked) and show gates of the day at hand.
TEST_F(Alerts, AHugeOffsetRunsTheAlertsAndTheTimetable) {
    QByteArray watchAll = "[Alert]\r\nLead=60\r\n";
    for (int i = 1; i <= 21; ++i) watchAll += "Watch" + QByteArray::number(i) + "=\"P" + QByteArray::number(i) + "\"\r\n";
    for (const char* adjust : {"3e38", "-3e38", "1e20", "-1e20", "9.3e15", "-9.3e15", "340282346638528859811704183484516925440"}) {
        SCOPED_TRACE(adjust);
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        writeFileBytes(iniPath(), QByteArray("[Setting]\r\nAdjust=") + adjust + "\r\n" + destinations(21) + watchAll);
        clock.set(2005, 7, 21, 43200.0);
        main = std::make_unique<frmMain>(clock, folder, [] { return false; }, desktop);
        main->alerts().setServer(server);
        ASSERT_TRUE(main->Form_Load());
        const size_t before = server.requests.size();
        for (double t = 43200.0; t < 43200.0 + 2 * 2160.0; t += 30.0) tickAt(t);
        EXPECT_GT(server.requests.size(), before);
        main->mnuPopupMoongateList_Click();
        frmMoongateList& list = *main->moongateList();
        list.tmrOnceTimer_Timer();
        list.tmrPassTimer_Timer();
        EXPECT_FALSE(list.lblOpen[1]->Caption().isEmpty());
        EXPECT_FALSE(list.lblMoongate[40]->Caption().isEmpty());
    }
}

}  // namespace
