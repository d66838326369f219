#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <fcntl.h>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <memory>
#include <optional>
#include <vector>

#include "alerts/AlertService.h"
#include "clock/GameClockView.h"
#include "alerts/frmAlertNotice.h"
#include "alerts/frmAlertSetting.h"
#include "moongate/frmMoongateList.h"
#include "clock/WakeSchedule.h"
#include "common/modCommon.h"
#include "platform/widgets/Colours.h"
#include "platform/desktop/Notifications.h"
#include "platform/desktop/SessionBus.h"
#include "strip/frmMain.h"
#include "support/FakeDesktop.h"
#include "support/FileBytes.h"
#include "support/ScopedVariable.h"
#include "support/SettingsFolderTest.h"

static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// A notification server that keeps what it was handed, and answers with an id or, when told to, with an error,
// or not in time: then the caller hears of no answer, and the id comes when the test says.
class FakeServer final : public platform::NotificationServer {
  public:
    void Notify(const platform::NotificationRequest& request, QObject*,
                std::function<void(const platform::NotificationResult&)> done,
                std::function<void(uint32_t)> late) override {
        requests.push_back(request);
        if (fails) {
            done({std::nullopt, QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown: gone")});
        } else if (slow) {
            done({std::nullopt, QStringLiteral("no answer within 2 s")});
            lateAnswers.push_back([late = std::move(late), id = nextId++] { late(id); });
        } else {
            done({nextId++, QString()});
        }
    }
    void Close(uint32_t id) override { closed.push_back(id); }
    // The server answers the oldest notice it has held back.
    void answerLate() {
        ASSERT_FALSE(lateAnswers.empty());
        const auto answer = lateAnswers.front();
        lateAnswers.erase(lateAnswers.begin());
        answer();
    }

    std::vector<platform::NotificationRequest> requests;
    std::vector<uint32_t> closed;
    std::vector<std::function<void()>> lateAnswers;
    bool fails = false;
    bool slow = false;
    uint32_t nextId = 41;
};

// A player of event sounds that keeps what it was asked to play.
class FakeSound final : public platform::EventSoundPlayer {
  public:
    void Play(const QString& eventId, QObject*, std::function<void(const platform::SoundOutcome&)>) override {
        played << eventId;
    }
    QStringList played;
};

// The texts the program's own notice shows, top to bottom.
QStringList shownTexts(const QWidget& notice) {
    std::vector<std::pair<QPoint, QString>> texts;
    // The controls declare no meta-object of their own, so the widgets are told apart by their C++ type.
    for (const QWidget* child : notice.findChildren<QWidget*>()) {
        if (!child->isVisibleTo(&notice)) continue;
        if (const auto* label = dynamic_cast<const platform::Label*>(child)) {
            texts.emplace_back(label->pos(), label->Caption());
        } else if (const auto* block = dynamic_cast<const platform::TextBlock*>(child)) {
            texts.emplace_back(block->pos(), block->Caption());
        }
    }
    std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    QStringList shown;
    for (const auto& text : texts) shown << text.second;
    return shown;
}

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
    EXPECT_EQ(main->alerts().noticeWindow(), nullptr) << "never both";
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

// Without a server the program's own notice plays the sound theme's notice sound when a sound is chosen, once a
// notice, and nothing when none is.
TEST_F(Alerts, WithoutAServerTheOwnNoticePlaysTheChosenSound) {
    server.fails = true;
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "sound chosen" : "no sound");
        FakeSound sound;
        start(chosen ? "[Alert]\r\nWatch1=\"P17\"\r\nSound=1\r\n" : "[Alert]\r\nWatch1=\"P17\"\r\n", kOpens - 181.0);
        main->alerts().setSoundPlayer(sound);
        testing::internal::CaptureStderr();
        tickAt(kOpens - 180.0);
        ASSERT_NE(main->alerts().noticeWindow(), nullptr);
        tickAt(kOpens);
        testing::internal::GetCapturedStderr();
        const QString theme = QStringLiteral("message-new-instant");
        EXPECT_EQ(sound.played, chosen ? (QStringList{theme, theme}) : QStringList());
        main.reset();
    }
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
    frmAlertNotice* notice = main->alerts().noticeWindow();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(shownTexts(*notice), (QStringList{QStringLiteral("ムーンゲート: P17"), kBefore}));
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
    EXPECT_EQ(main->alerts().noticeWindow(), notice);
    EXPECT_EQ(shownTexts(*notice), (QStringList{QStringLiteral("ムーンゲート: P17"), kOpen}));
    EXPECT_EQ(server.requests.size(), 2U);
    const std::string said = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (size_t at = said.find("horaweld: "); at != std::string::npos; at = said.find("horaweld: ", at + 1)) ++lines;
    EXPECT_EQ(lines, 1U) << said;
    EXPECT_NE(said.find("ServiceUnknown"), std::string::npos) << said;

    notice->tmrClose_Timer();
    EXPECT_EQ(main->alerts().noticeWindow(), nullptr) << "gone after its ten seconds";

    // A click ends the next one.
    main->alerts().sendTestNotice();
    notice = main->alerts().noticeWindow();
    ASSERT_NE(notice, nullptr);
    QTest::mouseClick(notice->lblSummary.at(0).get(), Qt::LeftButton);
    EXPECT_EQ(main->alerts().noticeWindow(), nullptr);
}

// Without a server, every notice that is due shows in the program's own notice, the most urgent (the gate that
// opens first) at the top: two that fall due together, or the more urgent one after the other (its destination
// watched from then on).
TEST_F(Alerts, WithoutAServerEveryDueNoticeShowsMostUrgentFirst) {
    server.fails = true;
    const QString p17 = QStringLiteral("13:38 に開門（あと 17 分）、13:56 に閉門");
    const QString p18 = QStringLiteral("14:14 に開門（あと 53 分）、14:32 に閉門");
    for (const bool together : {true, false}) {
        SCOPED_TRACE(together ? "due together" : "the more urgent one later");
        // A lead of an hour from 16 minutes before P17's opening: P17's and P18's notices are due.
        start(together ? "[Alert]\r\nWatch1=\"P18\"\r\nWatch2=\"P17\"\r\nLead=60\r\n"
                       : "[Alert]\r\nWatch1=\"P18\"\r\nLead=60\r\n",
              kOpens - 1000.0);
        main->move(100, 100);
        tickAt(kOpens - 999.0);
        if (!together) {
            ASSERT_NE(main->alerts().noticeWindow(), nullptr);
            EXPECT_EQ(shownTexts(*main->alerts().noticeWindow()), (QStringList{QStringLiteral("ムーンゲート: P18"), p18}));
            main->alerts().setWatched(QStringLiteral("P17"), true);
            tickAt(kOpens - 998.0);
        }
        frmAlertNotice* notice = main->alerts().noticeWindow();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(shownTexts(*notice), (QStringList{QStringLiteral("ムーンゲート: P17"), together ? p17 : QStringLiteral(
                                                                                        "13:38 に開門（あと 17 分）、13:56 に閉門"),
                                                    QStringLiteral("ムーンゲート: P18"), p18}));
        EXPECT_EQ(notice->Caption(), QStringLiteral("ムーンゲート: P17")) << "screen readers hear the most urgent first";
        // Both fit, in the bottom right corner of the work area.
        const QRect place = notice->frameGeometry();
        EXPECT_EQ(place.right() + 1 + 16, 1280);
        EXPECT_EQ(place.bottom() + 1 + 16, 994);
        for (const QWidget* child : notice->findChildren<QWidget*>()) {
            if (child->isVisibleTo(notice)) {
                EXPECT_TRUE(notice->rect().contains(child->geometry())) << child->y();
            }
        }
    }

    // P17's gate opens: its open notice takes the place of its first, still at the top.
    frmAlertNotice* notice = main->alerts().noticeWindow();
    tickAt(kOpens);
    EXPECT_EQ(main->alerts().noticeWindow(), notice);
    EXPECT_EQ(shownTexts(*notice),
              (QStringList{QStringLiteral("ムーンゲート: P17"), kOpen, QStringLiteral("ムーンゲート: P18"), p18}));

    // All of it goes after its ten seconds; the next notice starts a list of its own.
    notice->tmrClose_Timer();
    EXPECT_EQ(main->alerts().noticeWindow(), nullptr);
    main->alerts().sendTestNotice();
    ASSERT_EQ(main->alerts().noticeWindow(), notice);
    EXPECT_EQ(shownTexts(*notice).size(), 2) << shownTexts(*notice).join(QLatin1Char('|')).toStdString();
}

// A server that answers after the notice's time ran out (its own notice showed instead): never two notices. The
// server's late notice stays, the program's own notice of that opening goes, and the open notice replaces the
// server's; when the program's own notice had already gone, the late one is closed as soon as it comes.
TEST_F(Alerts, ALateAnswerLeavesOneNoticeAndItsIdIsKept) {
    server.slow = true;
    start("[Alert]\r\nWatch1=\"P17\"\r\nWatch2=\"P18\"\r\nLead=60\r\n", kOpens - 1000.0);
    tickAt(kOpens - 999.0);
    ASSERT_EQ(server.requests.size(), 2U);
    frmAlertNotice* notice = main->alerts().noticeWindow();
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(shownTexts(*notice).size(), 4);

    server.answerLate();  // P17's, id 41
    EXPECT_TRUE(server.closed.empty()) << "the server's notice stays";
    ASSERT_EQ(main->alerts().noticeWindow(), notice) << "P18 is still only in the program's own notice";
    EXPECT_EQ(shownTexts(*notice),
              (QStringList{QStringLiteral("ムーンゲート: P18"), QStringLiteral("14:14 に開門（あと 53 分）、14:32 に閉門")}));
    server.answerLate();  // P18's, id 42
    EXPECT_EQ(main->alerts().noticeWindow(), nullptr) << "both are the server's now";
    EXPECT_TRUE(server.closed.empty());

    // The open notice of P17 takes the place of the server's late one; it is late as well, and the server's first
    // notice leaves when the program's own shows the open one. By the time the answer comes the program's own
    // notice has gone: the user has seen it, and the late notice is closed at once.
    tickAt(kOpens);
    ASSERT_EQ(server.requests.size(), 3U);
    EXPECT_EQ(server.requests[2].replaces, 41U);
    EXPECT_EQ(server.closed, std::vector<uint32_t>{41U});
    ASSERT_NE(main->alerts().noticeWindow(), nullptr);
    main->alerts().noticeWindow()->tmrClose_Timer();
    server.answerLate();  // id 43
    EXPECT_EQ(server.closed, (std::vector<uint32_t>{41U, 43U}));
    EXPECT_EQ(main->alerts().noticeWindow(), nullptr);

    // A test notice that comes late goes the same way, and replaces nothing.
    main->alerts().sendTestNotice();
    ASSERT_NE(main->alerts().noticeWindow(), nullptr);
    server.answerLate();
    EXPECT_EQ(main->alerts().noticeWindow(), nullptr);
    EXPECT_EQ(server.requests.back().replaces, 0U);
    EXPECT_EQ(server.closed.size(), 2U);
}

// A late answer to a notice that a newer one of the same opening has followed: the newer one stands wherever it
// shows, and the late one, with its times out of date, is closed.
TEST_F(Alerts, ALateAnswerToANoticeANewerOneFollowedIsClosed) {
    server.slow = true;
    start("[Alert]\r\nWatch1=\"P17\"\r\nLead=1\r\n", kOpens - 61.0);
    tickAt(kOpens - 60.0);
    main->alerts().noticeWindow()->tmrClose_Timer();
    tickAt(kOpens);  // the open notice, late as well: the program's own notice shows it
    ASSERT_EQ(server.requests.size(), 2U);
    ASSERT_NE(main->alerts().noticeWindow(), nullptr);
    server.answerLate();  // the first notice's, id 41
    EXPECT_EQ(server.closed, std::vector<uint32_t>{41U});
    ASSERT_NE(main->alerts().noticeWindow(), nullptr);
    EXPECT_EQ(shownTexts(*main->alerts().noticeWindow()), (QStringList{QStringLiteral("ムーンゲート: P17"), kOpen}));
    server.answerLate();  // the open notice's, id 42: the server's stays, the program's own goes
    EXPECT_EQ(main->alerts().noticeWindow(), nullptr);
    EXPECT_EQ(server.closed, std::vector<uint32_t>{41U});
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
    for (const Case& c : cases) EXPECT_EQ(noticePlace(screens, c.strip, size), c.place) << c.what;
}

// The alerts on their own, with no strip: a game clock of the test's, moved on by hand, and a plain window for
// their settings window to stay above.
class HandClock final : public GameClockView {
  public:
    int16_t TessaryDay() const override { return 0; }
    float Adjust() const override { return adjust; }
    int16_t TessaryHour() const override { return 0; }
    float adjust = 4.37F;
};

class AlertServiceAlone : public SettingsFolderTest {
  protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        writeFileBytes(iniPath(), destinations(21) + "[Alert]\r\nWatch1=\"P17\"\r\n");
        service = std::make_unique<alerts::AlertService>(owner, gameClock, clock, folder, desktop);
        service->setServer(server);
        service->load();
    }
    void TearDown() override {
        service.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SettingsFolderTest::TearDown();
    }

    platform::FixedClock clock{2005, 7, 21, kOpens - 600.0};
    HandClock gameClock;
    FakeDesktop desktop;
    FakeServer server;
    QWidget owner;
    std::unique_ptr<alerts::AlertService> service;
};

// The alerts keep no offset of their own: a new one on the game clock moves their next moment at once, and the
// notice goes out on the clock's next move.
TEST_F(AlertServiceAlone, TheOffsetIsReadOffTheGameClockAtEachMove) {
    EXPECT_NEAR(service->nextMoment(clock.now()), kOpens - 180.0, 1e-6);
    gameClock.adjust = 0.0F;
    EXPECT_NEAR(service->nextMoment(clock.now()), kOpens + 4.37 - 180.0, 1e-4);
    clock.set(2005, 7, 21, kOpens - 180.0);
    emit gameClock.movedOn();
    EXPECT_TRUE(server.requests.empty()) << "due 4.37 s later on the clock without an offset";
    clock.set(2005, 7, 21, kOpens + 4.37 - 180.0);
    emit gameClock.movedOn();
    ASSERT_EQ(server.requests.size(), 1U);
    EXPECT_EQ(server.requests[0].body, QStringLiteral("13:39 に開門（あと 3 分）、13:57 に閉門"));
}

// One settings window, whether the timetable (through the watch) or the strip asks; a choice made elsewhere
// shows in it at once, and it goes with the alerts it works on.
TEST_F(AlertServiceAlone, TheSettingsWindowIsOneWhoeverAsksAndGoesWithTheAlerts) {
    DestinationWatch& watch = *service;
    int32_t changes = 0;
    QObject::connect(&watch, &DestinationWatch::changed, &owner, [&changes] { ++changes; });
    watch.showSettings();
    QPointer<frmAlertSetting> setting = service->settingsWindow();
    ASSERT_FALSE(setting.isNull());
    EXPECT_EQ(setting->parentWidget(), &owner);
    EXPECT_TRUE(setting->lstDestinations.Selected(16));
    service->showSettings();
    EXPECT_EQ(service->settingsWindow(), setting.data());

    EXPECT_TRUE(watch.setWatched(QStringLiteral("P17"), false));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(setting->lstDestinations.Selected(16));
    EXPECT_TRUE(watch.setWatched(QStringLiteral("P17"), false)) << "no change";
    EXPECT_EQ(changes, 1);

    // Closed, it is gone, and the next command opens a new one.
    setting->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(setting.isNull());
    EXPECT_EQ(service->settingsWindow(), nullptr);
    watch.showSettings();
    setting = service->settingsWindow();
    ASSERT_FALSE(setting.isNull());
    service.reset();
    EXPECT_TRUE(setting.isNull()) << "no window is left working on alerts that have gone";
}

// The settings window: every change works at once, is stored at once and is scheduled at once.
TEST_F(Alerts, TheSettingsWindowStoresAndSchedulesEachChoice) {
    frmMain& strip = start("", kOpens - 600.0);
    strip.mnuPopupAlert_Click();
    frmAlertSetting* setting = strip.alerts().settingsWindow();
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
    EXPECT_EQ(strip.alerts().settingsWindow(), setting);
}

TEST_F(Alerts, AReadOnlyFileKeepsTheChoiceForTheRunAndTheWindowSaysSo) {
    frmMain& strip = start("[Alert]\r\nLead=1\r\n", kOpens - 300.0);
    ASSERT_TRUE(QFile::setPermissions(iniPath(), QFileDevice::ReadOwner));
    const QByteArray before = readFileBytes(iniPath());
    strip.mnuPopupAlert_Click();
    frmAlertSetting* setting = strip.alerts().settingsWindow();
    ASSERT_NE(setting, nullptr);
    EXPECT_TRUE(setting->lblStatus.Caption().isEmpty());
    setting->lstDestinations.setSelected(16, true);
    EXPECT_EQ(setting->lblStatus.Caption(), unstoredChoiceText());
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
    frmAlertSetting* setting = strip.alerts().settingsWindow();
    ASSERT_NE(setting, nullptr);
    setting->show();
    EXPECT_FALSE(setting->lstDestinations.isVisible());
    EXPECT_TRUE(setting->lblNothing.isVisible());
    EXPECT_EQ(setting->lblNothing.Caption(), nothingToWatchText());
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
        frmMoongateList& list = *main->windows().timetable();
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
    frmAlertSetting* setting = main->alerts().settingsWindow();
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
    frmAlertSetting* setting = main->alerts().settingsWindow();
    ASSERT_NE(setting, nullptr);
    const int32_t back = GetBackColor(folder);

    rightClick(list, 22);
    ASSERT_TRUE(list.mnuDestination.isVisible());
    QStringList captions;
    for (const QAction* action : list.mnuDestination.actions()) captions << action->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("P17の開門を通知する"), QStringLiteral("通知の設定(&T)...")}));
    EXPECT_TRUE(list.mnuDestinationWatch.action()->isCheckable());
    EXPECT_TRUE(list.mnuDestinationWatch.Enabled());
    EXPECT_TRUE(list.mnuDestinationWatch.Checked());
    EXPECT_EQ(list.DestinationMenuName(), QStringLiteral("P17"));
    EXPECT_EQ(list.lblMoongate[22]->BackColor(), back) << "a right click highlights nothing";

    // Unticked: no longer watched, out of the file, unmarked, and unticked in the settings window.
    choose(list, list.mnuDestinationWatch);
    EXPECT_FALSE(list.mnuDestination.isVisible());
    EXPECT_FALSE(main->alerts().isWatched(QStringLiteral("P17")));
    EXPECT_FALSE(readFileBytes(iniPath()).contains("Watch1="));
    EXPECT_EQ(markedRows(list), Rows{});
    EXPECT_FALSE(setting->lstDestinations.Selected(16));

    // Another destination, ticked from another of its rows.
    rightClick(list, 2);
    EXPECT_FALSE(list.mnuDestinationWatch.Checked());
    EXPECT_EQ(list.DestinationMenuName(), QStringLiteral("P18"));
    choose(list, list.mnuDestinationWatch);
    EXPECT_TRUE(main->alerts().isWatched(QStringLiteral("P18")));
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

// The menu's first item names the row's destination, ticked or not; while the menu is open an outline in the row's
// text colour marks its row, over a highlight too, and goes with the menu; the rows' colours stay as they were.
TEST_F(TimetableAlerts, TheMenuNamesItsDestinationAndMarksItsRowWhileItIsOpen) {
    frmMoongateList& list = openTimetable("[Alert]\r\nWatch1=\"P18\"\r\n");
    list.show();
    const int32_t back = GetBackColor(folder);
    const int32_t fore = GetForeColor(folder);
    QTest::mouseClick(list.lblMoongate[2].get(), Qt::LeftButton);  // P18: rows 2 and 23 highlighted
    struct Case {
        size_t row;
        const char* caption;
        bool checked;
        bool highlighted;
    };
    const Case cases[] = {
        {22, "P17の開門を通知する", false, false},
        {23, "P18の開門を通知する", true, true},
    };
    EXPECT_FALSE(list.shpMenuRow.isVisible());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row);
        rightClick(list, c.row);
        ASSERT_TRUE(list.mnuDestination.isVisible());
        EXPECT_EQ(list.mnuDestinationWatch.Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(list.mnuDestinationWatch.Checked(), c.checked);
        ASSERT_TRUE(list.shpMenuRow.isVisible());
        const QRect row(list.lblOpen[c.row]->geometry().topLeft(), list.lblMoongate[c.row]->geometry().bottomRight());
        EXPECT_EQ(list.shpMenuRow.geometry(), row);
        const QImage shown = list.grab().toImage();
        const QColor rowText = platform::ResolveColour(c.highlighted ? back : fore);
        const QColor rowBack = platform::ResolveColour(c.highlighted ? fore : back);
        for (const QPoint corner : {row.topLeft(), row.bottomRight(), QPoint(row.center().x(), row.top())}) {
            EXPECT_EQ(shown.pixelColor(corner), rowText) << corner.x() << "," << corner.y();
        }
        EXPECT_EQ(shown.pixelColor(row.left() + 1, row.top() + 1), rowBack) << "an outline, not a fill";
        for (const auto* array : {&list.lblOpen, &list.lblClose, &list.lblMoongate}) {
            EXPECT_EQ((*array)[c.row]->BackColor(), c.highlighted ? fore : back);
        }
        list.mnuDestination.hide();
        EXPECT_FALSE(list.shpMenuRow.isVisible());
        const QImage after = list.grab().toImage();
        EXPECT_EQ(after.pixelColor(row.topLeft()), platform::ResolveColour(c.highlighted ? fore : back));
    }
    // An "&" in a name is the name's, not an access key.
    writeFileBytes(iniPath(), "[MoonGate]\r\nGate=R&D\r\n");
    main->mnuPopupMoongateList_Click();
    frmMoongateList& fresh = *main->windows().timetable();
    fresh.tmrOnceTimer_Timer();
    const size_t named = rowsOf(fresh, {QStringLiteral("R&D")}).at(0);
    rightClick(fresh, named);
    EXPECT_EQ(fresh.DestinationMenuName(), QStringLiteral("R&D"));
    EXPECT_EQ(fresh.mnuDestinationWatch.Caption(), QStringLiteral("R&&Dの開門を通知する"));
    fresh.mnuDestination.hide();
}

// A click on the line between two rows, or on the last half pixel of a row (points come in fractions of a pixel
// from scaled screens and from touchpads), acts on the row whose area holds the point: the left button's highlight
// and the right button's menu alike.
TEST_F(TimetableAlerts, AClickOnARowBorderActsOnTheRowThatHoldsThePoint) {
    frmMoongateList& list = openTimetable("");
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const int32_t fore = GetForeColor(folder);
    const QRect second = list.lblMoongate[2]->geometry();
    const QRect third = list.lblMoongate[3]->geometry();
    ASSERT_EQ(second.bottom() + 1, third.top()) << "the rows meet";
    const double border = third.top();
    struct Case {
        const char* what;
        double y;
        size_t row;
    };
    const Case cases[] = {
        {"the middle of row 2's last pixel", border - 0.5, 2},
        {"a quarter pixel above the border", border - 0.25, 2},
        {"just above the border", border - 0.01, 2},
        {"on the border", border, 3},
        {"the middle of row 3's first pixel", border + 0.5, 3},
    };
    const auto click = [&list](QPointF at, Qt::MouseButton button) {
        QWindow* window = list.windowHandle();
        const QPointF global = list.mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, global, button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &release);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPointF at(second.center().x(), c.y);
        click(at, Qt::LeftButton);
        const size_t other = c.row == 2 ? 3 : 2;
        EXPECT_EQ(list.lblMoongate[c.row]->BackColor(), fore) << "highlighted";
        EXPECT_NE(list.lblMoongate[other]->BackColor(), fore);
        click(at, Qt::RightButton);
        ASSERT_TRUE(list.mnuDestination.isVisible());
        EXPECT_EQ(list.DestinationMenuName(), list.lblMoongate[c.row]->Caption());
        EXPECT_EQ(list.shpMenuRow.geometry().top(), list.lblOpen[c.row]->y());
        list.mnuDestination.hide();
    }
    // A press on one row and a release on the next is no click.
    list.mnuDestination.hide();
    const QPointF from(second.center().x(), border - 0.5);
    const QPointF to(second.center().x(), border + 0.5);
    QMouseEvent press(QEvent::MouseButtonPress, from, from, list.mapToGlobal(from), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(list.windowHandle(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, to, to, list.mapToGlobal(to), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(list.windowHandle(), &release);
    EXPECT_FALSE(list.mnuDestination.isVisible());
}

TEST_F(TimetableAlerts, TheSettingsCommandOpensTheStripsSettingsWindow) {
    frmMoongateList& list = openTimetable("");
    EXPECT_EQ(main->alerts().settingsWindow(), nullptr);
    rightClick(list, 5);
    choose(list, list.mnuDestinationSetting);
    frmAlertSetting* setting = main->alerts().settingsWindow();
    ASSERT_NE(setting, nullptr);
    EXPECT_TRUE(setting->isVisible());
    EXPECT_EQ(setting->Caption(), QStringLiteral("開門の通知"));
    EXPECT_EQ(markedRows(list), Rows{}) << "opening the settings watches nothing";

    // Through its access key, and again: the same window.
    rightClick(list, 5);
    QTest::keyClick(&list.mnuDestination, Qt::Key_T);
    EXPECT_FALSE(list.mnuDestination.isVisible());
    EXPECT_EQ(main->alerts().settingsWindow(), setting);
    main->mnuPopupAlert_Click();
    EXPECT_EQ(main->alerts().settingsWindow(), setting);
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
    EXPECT_TRUE(main->alerts().choice().watched.isEmpty());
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
    EXPECT_TRUE(main->alerts().isWatched(QStringLiteral("P17")));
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
        frmMoongateList& list = *main->windows().timetable();
        list.tmrOnceTimer_Timer();
        list.tmrPassTimer_Timer();
        EXPECT_FALSE(list.lblOpen[1]->Caption().isEmpty());
        EXPECT_FALSE(list.lblMoongate[40]->Caption().isEmpty());
    }
}

// --- the desktop's notification service over D-Bus ----------------------------------------------------------

// A session bus of the test's own: dbus-daemon with its configuration and socket in a temporary folder.
class PrivateBus {
  public:
    PrivateBus() {
        const QString socket = m_folder.filePath(QStringLiteral("bus"));
        QFile config(m_folder.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly)) return;
        config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                    "<busconfig><type>session</type><listen>unix:path=%1</listen><auth>EXTERNAL</auth>"
                                    "<policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/><allow own=\"*\"/>"
                                    "</policy></busconfig>\n")
                         .arg(socket)
                         .toUtf8());
        config.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address")});
        if (!m_daemon.waitForReadyRead(10000)) return;
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        for (const QString& name : m_names) QDBusConnection::disconnectFromBus(name);
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // A connection of its own to the bus, closed with it.
    QDBusConnection connect(const QString& name) {
        m_names << name;
        return QDBusConnection::connectToBus(address, name);
    }

    QString address;

  private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QStringList m_names;
};

// A notification service on the bus that answers as slowly as told, and keeps what it was asked.
class FakeService final : public QDBusVirtualObject {
  public:
    explicit FakeService(QDBusConnection connection) : m_connection(std::move(connection)) {
        m_connection.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), this);
    }
    bool take() { return m_connection.registerService(QStringLiteral("org.freedesktop.Notifications")); }
    bool leave() { return m_connection.unregisterService(QStringLiteral("org.freedesktop.Notifications")); }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        QDBusMessage reply;
        int delay = 0;
        if (member == QStringLiteral("GetCapabilities")) {
            ++capabilitiesAsked;
            reply = message.createReply(QVariant(capabilities));
            delay = capabilitiesDelayMs;
        } else if (member == QStringLiteral("Notify")) {
            notices.push_back(message.arguments());
            if (failNotify) {
                reply = message.createErrorReply(QStringLiteral("org.freedesktop.Notifications.Error.Refused"),
                                                 QStringLiteral("refused"));
            } else {
                reply = message.createReply(QVariant::fromValue(nextId++));
            }
            delay = notifyDelayMs;
        } else if (member == QStringLiteral("CloseNotification")) {
            closed.push_back(message.arguments().value(0).toUInt());
            reply = message.createReply();
        } else {
            return false;
        }
        QTimer::singleShot(delay, this, [this, connection, reply] {
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                reply.arguments().at(0).userType() == QMetaType::UInt) {
                ++noticesAnswered;
            }
            connection.send(reply);
        });
        return true;
    }

    QStringList capabilities{QStringLiteral("body")};
    int capabilitiesDelayMs = 0;
    int notifyDelayMs = 0;
    bool failNotify = false;
    int capabilitiesAsked = 0;
    int noticesAnswered = 0;
    std::vector<QVariantList> notices;
    std::vector<uint32_t> closed;
    uint32_t nextId = 7;

  private:
    QDBusConnection m_connection;
};

// What became of one notice handed to the client.
struct Outcome {
    std::optional<platform::NotificationResult> result;
    int answeredBefore = -1;  // how many notices the service had answered when the result came
    std::optional<uint32_t> late;
};

class DesktopNotices : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start (scripts/setup-debian.sh test installs it)";
        client = bus.connect(QStringLiteral("client"));
        ASSERT_TRUE(client.isConnected());
        notices.emplace(client);
    }

    // Hands a notice to the client and keeps what becomes of it.
    std::shared_ptr<Outcome> notify(FakeService& service, const QString& summary = QStringLiteral("ムーンゲート: P17"),
                                    bool sound = false) {
        auto outcome = std::make_shared<Outcome>();
        platform::NotificationRequest request;
        request.summary = summary;
        request.body = kBefore;
        request.sound = sound;
        notices->Notify(
            request, &context,
            [outcome, &service](const platform::NotificationResult& result) {
                outcome->result = result;
                outcome->answeredBefore = service.noticesAnswered;
            },
            [outcome](uint32_t id) { outcome->late = id; });
        return outcome;
    }
    static bool settled(const std::shared_ptr<Outcome>& outcome) {
        return QTest::qWaitFor([&] { return outcome->result.has_value(); }, 10000);
    }
    // Lets every message the bus has sent the client so far reach it: the bus answers in order.
    void catchUp() {
        client.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                   QStringLiteral("/org/freedesktop/DBus"),
                                                   QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    PrivateBus bus;
    QDBusConnection client{QString()};
    QObject context;
    std::optional<platform::DesktopNotifications> notices;
};


// A slow service: the capabilities take 1.2 s and the notice another 1.2 s. The notice may wait two seconds in
// all; the service's late answer still reaches the caller, with the id it needs to replace or close that notice.
TEST_F(DesktopNotices, ANoticeWaitsTwoSecondsInAllAndALateAnswerStillBringsItsId) {
    FakeService service(bus.connect(QStringLiteral("service")));
    ASSERT_TRUE(service.take());
    service.capabilitiesDelayMs = 1200;
    service.notifyDelayMs = 1200;
    QElapsedTimer clock;
    clock.start();
    const auto outcome = notify(service);
    ASSERT_TRUE(settled(outcome));
    const qint64 waited = clock.elapsed();
    RecordProperty("waited_ms", static_cast<int>(waited));
    EXPECT_FALSE(outcome->result->id) << "answered after " << waited << " ms";
    EXPECT_EQ(outcome->answeredBefore, 0) << "the caller heard before the service answered";
    EXPECT_FALSE(outcome->result->error.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->late.has_value(); }, 10000)) << "the late id was dropped";
    EXPECT_EQ(*outcome->late, 7U);
    ASSERT_EQ(service.notices.size(), 1U);

    // With the capabilities known, a quick answer is the notice's own.
    service.notifyDelayMs = 0;
    const auto second = notify(service);
    ASSERT_TRUE(settled(second));
    EXPECT_EQ(second->result->id, std::optional<uint32_t>(8U));
    EXPECT_EQ(service.capabilitiesAsked, 1);
}

// The capabilities are asked once of each owner of the service: not again after a failed notice, but again when
// another program takes the service (its capabilities may differ: this one plays sounds).
TEST_F(DesktopNotices, CapabilitiesAreAskedOncePerOwner) {
    FakeService first(bus.connect(QStringLiteral("first")));
    ASSERT_TRUE(first.take());
    ASSERT_TRUE(settled(notify(first)));
    first.failNotify = true;
    const auto refused = notify(first);
    ASSERT_TRUE(settled(refused));
    EXPECT_FALSE(refused->result->id);
    EXPECT_TRUE(refused->result->error.contains(QStringLiteral("Refused"))) << refused->result->error.toStdString();
    first.failNotify = false;
    ASSERT_TRUE(settled(notify(first)));
    EXPECT_EQ(first.capabilitiesAsked, 1);
    EXPECT_EQ(first.notices.size(), 3U);

    ASSERT_TRUE(first.leave());
    FakeService second(bus.connect(QStringLiteral("second")));
    second.capabilities << QStringLiteral("sound");
    ASSERT_TRUE(second.take());
    catchUp();
    ASSERT_TRUE(settled(notify(second)));
    ASSERT_TRUE(settled(notify(second)));
    EXPECT_EQ(second.capabilitiesAsked, 1) << "the new owner is asked, once";
    EXPECT_EQ(first.capabilitiesAsked, 1);
    EXPECT_EQ(second.notices.size(), 2U);
}

// A service that hangs on the question of its capabilities and is then replaced: the new owner is asked at once,
// not after the old one's answer.
TEST_F(DesktopNotices, ANewOwnerIsAskedWhileTheOldOneStillHangs) {
    FakeService first(bus.connect(QStringLiteral("first")));
    ASSERT_TRUE(first.take());
    first.capabilitiesDelayMs = 3000;
    const auto stalled = notify(first);
    ASSERT_TRUE(settled(stalled));
    EXPECT_FALSE(stalled->result->id);
    ASSERT_TRUE(first.leave());
    FakeService second(bus.connect(QStringLiteral("second")));
    ASSERT_TRUE(second.take());
    catchUp();
    const auto next = notify(second);
    ASSERT_TRUE(settled(next));
    EXPECT_TRUE(next->result->id) << next->result->error.toStdString();
    EXPECT_EQ(second.capabilitiesAsked, 1);
}

// The sound the user chose: the server plays it where it can (the sound-name hint), otherwise the program plays the
// same sound of the theme once the server has taken the notice; never both, and nothing when no sound is chosen.
TEST_F(DesktopNotices, ASoundChosenPlaysOnTheServerOrThroughTheProgramsOwnPlayer) {
    struct Case {
        const char* what;
        bool serverSounds;
        bool sound;
        bool failNotify;
        bool hint;
        bool playedHere;
    };
    const Case cases[] = {
        {"a server that plays sounds", true, true, false, true, false},
        {"a server without sounds", false, true, false, false, true},
        {"a server without sounds that refuses the notice", false, true, true, false, false},
        {"no sound chosen, a server that plays sounds", true, false, false, false, false},
        {"no sound chosen, a server without sounds", false, false, false, false, false},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSound sound;
        notices.emplace(client);
        notices->setSoundPlayer(sound);
        FakeService service(bus.connect(QStringLiteral("service%1").arg(++serial)));
        if (c.serverSounds) service.capabilities << QStringLiteral("sound");
        service.failNotify = c.failNotify;
        ASSERT_TRUE(service.take());
        catchUp();
        const auto outcome = notify(service, QStringLiteral("ムーンゲート: P17"), c.sound);
        ASSERT_TRUE(settled(outcome));
        EXPECT_EQ(outcome->result->id.has_value(), !c.failNotify) << outcome->result->error.toStdString();
        ASSERT_EQ(service.notices.size(), 1U);
        QVariantMap hints;
        service.notices.front().at(6).value<QDBusArgument>() >> hints;
        EXPECT_EQ(hints.value(QStringLiteral("sound-name")).toString(),
                  c.hint ? QStringLiteral("message-new-instant") : QString());
        EXPECT_EQ(sound.played, c.playedHere ? QStringList{QStringLiteral("message-new-instant")} : QStringList{});
        ASSERT_TRUE(service.leave());
        notices.reset();
    }
}

// libcanberra itself, in a home and configuration of the test's own: with a driver that is not there the sound fails
// soon and says why; through ALSA into a file (its "file" device over the "null" one, where a machine has no sound
// card) the theme's sound is played to its end, and its samples are in the file.
TEST(CanberraPlayer, TellsWhetherTheSoundPlayedWithoutHoldingUpTheLoop) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString played = dir.filePath(QStringLiteral("played.raw"));
    const QString alsaConfig = dir.filePath(QStringLiteral("asound.conf"));
    writeFileBytes(alsaConfig, "pcm.!default { type file; slave.pcm null; file \"" + QFile::encodeName(played) +
                                   "\"; format raw }\n");
    // libcanberra keeps a cache in the user's cache folder: the test's own.
    const ScopedVariable home("HOME", QFile::encodeName(dir.path()));
    const ScopedVariable cache("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    const ScopedVariable alsa("ALSA_CONFIG_PATH", "/usr/share/alsa/alsa.conf:" + QFile::encodeName(alsaConfig));
    struct Case {
        const char* what;
        const char* driver;
        bool played;
    };
    const Case cases[] = {
        {"a driver that is not there", "no-such-driver", false},
        {"ALSA into a file", "alsa", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedVariable driver("CANBERRA_DRIVER", QByteArray(c.driver));
        platform::CanberraSound player;
        QObject context;
        std::optional<platform::SoundOutcome> outcome;
        QElapsedTimer clock;
        clock.start();
        player.Play(QStringLiteral("message-new-instant"), &context,
                    [&outcome](const platform::SoundOutcome& heard) { outcome = heard; });
        EXPECT_LT(clock.elapsed(), 500) << "Play waits for nothing";
        EXPECT_FALSE(outcome) << "told later, on the message loop";
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, platform::kSoundAnswerMs + 2000));
        EXPECT_EQ(outcome->played, c.played) << outcome->error.toStdString();
        EXPECT_EQ(outcome->error.isEmpty(), c.played) << outcome->error.toStdString();
        if (c.played) {
            // Half a second at least of 16-bit samples, whatever rate and channels the theme's file has.
            EXPECT_GT(QFileInfo(played).size(), 16000);
        }
    }
}

// A sound system that never finishes a sound (ALSA writing into a pipe nobody reads) holds up nothing: Play returns
// at once, the caller hears of the failure at the limit, a further sound fails soon, and the player's end waits
// for the stuck sound no longer than a second.
TEST(CanberraPlayer, ASoundSystemThatHangsHoldsUpNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    // Held open for reading, never read: the pipe fills and the writer waits for good.
    const int reader = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const QString alsaConfig = dir.filePath(QStringLiteral("asound.conf"));
    writeFileBytes(alsaConfig, "pcm.!default { type file; slave.pcm null; file \"" + pipe + "\"; format raw }\n");
    const ScopedVariable home("HOME", QFile::encodeName(dir.path()));
    const ScopedVariable cache("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    const ScopedVariable alsa("ALSA_CONFIG_PATH", "/usr/share/alsa/alsa.conf:" + QFile::encodeName(alsaConfig));
    const ScopedVariable driver("CANBERRA_DRIVER", QByteArray("alsa"));
    QElapsedTimer clock;
    {
        platform::CanberraSound player;
        QObject context;
        std::vector<platform::SoundOutcome> outcomes;
        const auto keep = [&outcomes](const platform::SoundOutcome& heard) { outcomes.push_back(heard); };
        clock.start();
        player.Play(QStringLiteral("message-new-instant"), &context, keep);
        EXPECT_LT(clock.elapsed(), 1000) << "Play waits for nothing";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !outcomes.empty(); }, platform::kSoundAnswerMs + 5000));
        EXPECT_FALSE(outcomes[0].played);
        EXPECT_FALSE(outcomes[0].error.isEmpty());
        // The first sound never ended: its context stays with the sound system, and the next ones fail at once
        // instead of waiting for the same end (a destroyed context would unload the driver under its thread).
        clock.restart();
        for (int i = 0; i < 3; ++i) player.Play(QStringLiteral("message-new-instant"), &context, keep);
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcomes.size() == 4; }, platform::kSoundAnswerMs + 5000));
        EXPECT_LT(clock.elapsed(), platform::kSoundAnswerMs / 2) << "a sound was tried again after one that hung";
        for (const platform::SoundOutcome& outcome : outcomes) EXPECT_FALSE(outcome.played);
        clock.restart();
    }
    EXPECT_LT(clock.elapsed(), 3000) << "the player's end waited for the stuck sound";
    // Read at last, the pipe lets the stuck sound end, and its thread with it; the pipe closes when it has gone
    // (closed before, the writer would get SIGPIPE).
    bool ended = false;
    char buffer[65536];
    for (int waits = 0; waits < 100 && !ended; ++waits) {
        pollfd ready{reader, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0) continue;
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        ended = n == 0 || (n < 0 && errno != EAGAIN);
    }
    EXPECT_TRUE(ended) << "the sound's writer never let go of the pipe";
    ::close(reader);
}

// The notice names the icon and the desktop entry by the names the package installs them under.
TEST_F(DesktopNotices, TheNoticeNamesTheInstalledIconAndDesktopEntry) {
    FakeService service(bus.connect(QStringLiteral("service")));
    ASSERT_TRUE(service.take());
    ASSERT_TRUE(settled(notify(service)));
    ASSERT_EQ(service.notices.size(), 1U);
    const QVariantList& arguments = service.notices.front();
    ASSERT_EQ(arguments.size(), 8);
    EXPECT_EQ(arguments.at(2).toString(), QStringLiteral("io.github.horaweld.horaweld")) << "app_icon";
    QVariantMap hints;
    arguments.at(6).value<QDBusArgument>() >> hints;
    EXPECT_EQ(hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("io.github.horaweld.horaweld"));
    EXPECT_TRUE(hints.contains(QStringLiteral("image-data")));
}

// --- whether the session bus answers, before the toolkit touches it ----------------------------------------------

// A listening socket in a temporary folder that behaves as told once a client connects: it never takes the
// connection, hangs up at once, or says OK to the authentication and then nothing.
class HostileBus {
  public:
    enum class Manner { NeverAccepts, HangsUp, AuthenticatesThenSilent };

    explicit HostileBus(Manner manner) : m_manner(manner) {
        path = m_folder.filePath(QStringLiteral("bus")).toStdString();
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un place{};
        place.sun_family = AF_UNIX;
        std::memcpy(place.sun_path, path.data(), std::min(path.size(), sizeof place.sun_path - 1));
        if (::bind(m_listener, reinterpret_cast<const sockaddr*>(&place), sizeof place) != 0 ||
            ::listen(m_listener, 4) != 0) {
            path.clear();
            return;
        }
        if (manner != Manner::NeverAccepts) m_thread = std::thread([this] { serve(); });
    }
    ~HostileBus() {
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable()) m_thread.join();
        ::close(m_listener);
    }
    HostileBus(const HostileBus&) = delete;
    HostileBus& operator=(const HostileBus&) = delete;

    std::string path;

  private:
    void serve() {
        while (!m_stop) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0) return;
            if (m_manner == Manner::AuthenticatesThenSilent) {
                char buffer[256];
                std::string said;
                while (said.find("\r\n") == std::string::npos) {
                    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                    if (n <= 0) break;
                    said.append(buffer, static_cast<size_t>(n));
                }
                const std::string ok = "OK 0123456789abcdef0123456789abcdef\r\n";
                (void)::send(client, ok.data(), ok.size(), MSG_NOSIGNAL);
                // Holds the connection, silent, until the client goes.
                while (::recv(client, buffer, sizeof buffer, 0) > 0) {
                }
            }
            ::close(client);
        }
    }

    Manner m_manner;
    QTemporaryDir m_folder;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The check answers within its limit whatever listens at the address, and says which of the kinds it is.
TEST(SessionBusCheck, TellsABusThatAnswersFromOneThatDoesNot) {
    using platform::BusAnswer;
    using Manner = HostileBus::Manner;
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start (scripts/setup-debian.sh test installs it)";
    HostileBus silent(Manner::NeverAccepts);
    HostileBus hangsUp(Manner::HangsUp);
    HostileBus mute(Manner::AuthenticatesThenSilent);
    for (const HostileBus* hostile : {&silent, &hangsUp, &mute}) ASSERT_FALSE(hostile->path.empty());
    const std::string real = bus.address.toStdString();
    QTemporaryDir empty;
    const std::string nowhere = "unix:path=" + empty.filePath(QStringLiteral("none")).toStdString();
    // The real bus's socket, its last letter escaped as the D-Bus library writes a byte.
    std::string escaped = real.substr(0, real.find(','));
    escaped = escaped.substr(0, escaped.size() - 1) + "%" + QByteArray(1, escaped.back()).toHex().toStdString();
    struct Case {
        const char* what;
        std::string address;
        BusAnswer answer;
    };
    const Case cases[] = {
        {"a bus", real, BusAnswer::Answers},
        {"a bus named with an escape", escaped, BusAnswer::Answers},
        {"nothing at the path, then a bus", nowhere + ";" + real, BusAnswer::Answers},
        {"nothing at the path", nowhere, BusAnswer::Absent},
        {"a listener that hangs up", "unix:path=" + hangsUp.path, BusAnswer::Absent},
        {"a listener that never takes the connection", "unix:path=" + silent.path, BusAnswer::Silent},
        {"one that says OK and then nothing to Hello", "unix:path=" + mute.path, BusAnswer::Silent},
        {"a silent one before a bus: the library would wait there", "unix:path=" + silent.path + ";" + real,
         BusAnswer::Silent},
        {"a kind the check does not try", "tcp:host=localhost,port=1", BusAnswer::Unchecked},
        {"a broken escape", "unix:path=/tmp/%zz", BusAnswer::Absent},
    };
    constexpr std::chrono::milliseconds kLimit{300};
    for (const Case& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const BusAnswer answer = platform::ProbeBus(c.address, c.answer == BusAnswer::Silent ? kLimit : std::chrono::seconds(10));
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(answer, c.answer) << c.what << ": " << c.address;
        if (c.answer == BusAnswer::Silent) {
            EXPECT_GE(took, kLimit) << c.what << ": waited its time";
            // Its own limit, and no other wait: a check that could hang would be worse than none.
            EXPECT_LT(took, kLimit + std::chrono::seconds(5)) << c.what;
        }
    }
}

}  // namespace
