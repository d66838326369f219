/*
 * Tests the weekday popup and the version window, first each on its own and then through the
 * commands of the main window. The popup takes its weekday from a fixed wall clock and its fade
 * from a separate monotonic clock, so the tests move both by hand and call the timer handlers
 * directly instead of waiting. Form_Load fills in the captions, and tmrOnceTimer_Timer must run
 * before the fade passes begin. Windows that delete themselves on close die through Qt's deferred
 * deletion, so a QPointer turns null only after those events are delivered.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <memory>

#include "strip/frmMain.h"
#include "info/InfoTexts.h"
#include "info/frmAbout.h"
#include "info/frmWDDescription.h"
#include "platform/windowing/WindowCalls.h"

namespace {

// Qt gives opacity as a fraction from 0.0 to 1.0. Rounding the scaled value keeps a product that
// lands just below a whole step, such as 127.999, from being read as the step beneath it.
int opacityOf(const QWidget& window) { return static_cast<int>(std::lround(window.windowOpacity() * 255.0)); }
bool layered(const QWidget& window) {
    return (platform::GetWindowLongA(window, platform::GWL_EXSTYLE) & platform::WS_EX_LAYERED) != 0;
}

// The days 17 to 23 cover Sunday to Saturday once each. The captions are read straight after
// Form_Load, so the popup need not be shown.
TEST(weekdayPopup, ShowsTheWeekdayAndItsEffectsInOrder) {
    struct Case {
        int16_t day;  // of July 2005; the 17th is a Sunday
        const char* name;
        qsizetype lines;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {17, "Imbolic", 4, "・クリティカルヒットの発生確率が高くなります。",
         "・音楽スキルのランクアップボーナスが増加します。"},
        {18, "Alban Eiler", 3, "・生産スキルの成功率が高くなります。", "・よりきれいな色の服が出来ます。"},
        {19, "Beltane", 3, "・アルバイトの報酬が高くなります。", "・ダンジョンでアイテムが出る確率が高くなります。"},
        {20, "Alban Heruin", 3, "・行動不能時の経験値ペナルティーが減ります。", "・ポーションの効果が高くなります。"},
        {21, "Lughnasadh", 4, "・エンチャントの成功率が高くなります。", "・本の印章から能力を得る確率が高くなります。"},
        {22, "Alban Elved", 4, "・店から物を安く買うことが出来ます。",
         "・料理スキルのランクアップボーナスが増加します。"},
        {23, "Samhain", 3, "・歳を取ることでAPを獲得します。",
         "・スキルのパーフェクトトレーニングボーナスが増加します。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::FixedClock clock(2005, 7, c.day, 43200.0);
        const platform::FakeMonotonicClock elapsed;
        frmWDDescription popup(nullptr, clock, elapsed);
        popup.Form_Load();
        EXPECT_EQ(popup.Caption(), QStringLiteral("曜日効果"));
        EXPECT_EQ(popup.lblWeekDay.Caption(), QString::fromUtf8(c.name));
        const QStringList lines = popup.lblEffect.Caption().split(QStringLiteral("\r\n"));
        // A separator after the last effect would add an empty entry, failing both this count and
        // the check of the last line.
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.front(), QString::fromUtf8(c.first));
        EXPECT_EQ(lines.back(), QString::fromUtf8(c.last));
        EXPECT_EQ(popup.lblWeekDay.font().pointSize(), 24);
        EXPECT_TRUE(popup.lblWeekDay.font().bold());
        // The effects fit inside the popup.
        EXPECT_GE(popup.height(), popup.lblEffect.y() + popup.lblEffect.height());
    }
}

class Fade : public ::testing::Test {
  protected:
    void SetUp() override {
        popup = new frmWDDescription(nullptr, clock, elapsed);
        // Makes close() destroy the popup as well as hide it, which the tests observe through the
        // QPointer. It also requires the popup to live on the heap.
        popup->setAttribute(Qt::WA_DeleteOnClose);
        popup->Form_Load();
        popup->show();
        // Run by hand, this starts the fade timer without the event loop.
        popup->tmrOnceTimer_Timer();
    }
    void TearDown() override {
        // If a test already saw the popup destroyed, the QPointer yields null and the delete does
        // nothing.
        delete popup.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The pass that the timer would run once the popup has been up for ms milliseconds.
    void passAt(int64_t ms) {
        // The fake clock advances by a difference while the tests give absolute times, so shownFor
        // remembers the last one: passAt(4500) after passAt(4010) advances 490 ms. Times within a
        // test therefore go upwards.
        elapsed.advance(ms - shownFor);
        shownFor = ms;
        popup->tmrFadeTimer_Timer();
    }

    platform::FixedClock clock{2005, 7, 21, 43200.0};
    platform::FakeMonotonicClock elapsed;
    int64_t shownFor = 0;
    QPointer<frmWDDescription> popup;
};

// Each 10 ms past 4000 takes off one hundredth: at 4010, 0.99 * 255 = 252.45 gives 252; at 4500,
// 127.5 gives 128; at 4990, 2.55 gives 3.
TEST_F(Fade, OpaqueForFourSecondsThenFadesByHundredths) {
    EXPECT_FALSE(popup->tmrOnceTimer.Enabled());
    // The first pass is four seconds away.
    EXPECT_TRUE(popup->tmrFadeTimer.Enabled());
    EXPECT_GE(popup->tmrFadeTimer.Interval(), 4000);
    passAt(3999);
    EXPECT_FALSE(layered(*popup));
    EXPECT_EQ(opacityOf(*popup), 255);
    // Exactly four seconds still counts as opaque; the layered style arrives only with the first
    // pass that really fades.
    passAt(4000);
    EXPECT_FALSE(layered(*popup));
    passAt(4010);
    EXPECT_TRUE(layered(*popup));
    EXPECT_EQ(opacityOf(*popup), 252);
    // Once fading, the timer changes from its one long wait to a pass for every hundredth.
    EXPECT_EQ(popup->tmrFadeTimer.Interval(), 10);
    passAt(4500);
    EXPECT_EQ(opacityOf(*popup), 128);
    passAt(4990);
    EXPECT_EQ(opacityOf(*popup), 3);
    // Halfway between the last two hundredths the popup is already fully transparent, yet it stays
    // open until its time is up.
    passAt(4995);
    EXPECT_EQ(opacityOf(*popup), 0);
    // The limit is exclusive: the popup is still there at 5000 and closes at 5001.
    passAt(5000);
    EXPECT_TRUE(popup->isVisible());
    passAt(5001);
    EXPECT_FALSE(popup->isVisible());
    // No event loop runs here, so the pending deletion has to be delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.isNull());
}

// Counted in seconds of the day, the wall clock falls from 86398 to 1.5 during the fade. A
// lifetime measured on it would turn negative; the monotonic clock only goes from 4500 to 4999 and
// 5001.
TEST_F(Fade, ClosesAfterFiveSecondsAcrossMidnight) {
    clock.set(2005, 7, 21, 86398.0);
    passAt(4500);
    // The wall clock starts a new day; the five seconds go on.
    clock.set(2005, 7, 22, 1.5);
    passAt(4999);
    EXPECT_TRUE(popup->isVisible());
    passAt(5001);
    EXPECT_FALSE(popup->isVisible());
}

// After close() the object still exists until its deferred deletion, so a late pass can reach it.
// An open popup would be layered at opacity 128 by 4500 ms.
TEST_F(Fade, AClosedPopupIsLeftAlone) {
    passAt(2000);
    popup->close();
    EXPECT_FALSE(popup->tmrFadeTimer.Enabled());
    // A pass that was already due does nothing to the closed window.
    passAt(4500);
    EXPECT_FALSE(layered(*popup));
    EXPECT_EQ(opacityOf(*popup), 255);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.isNull());
}

class InfoCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        main = std::make_unique<frmMain>(clock, dir.path() + QLatin1Char('/'), [] { return false; });
        ASSERT_TRUE(main->Form_Load());
        main->show();
    }
    void TearDown() override {
        // The main window goes first, while the clock and the folder it was given still exist;
        // then the deletions still pending are delivered.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir dir;
    platform::FixedClock clock{2005, 7, 21, 43200.0};
    std::unique_ptr<frmMain> main;
};

TEST_F(InfoCommands, WeekdayCommandReusesAShowingPopupOnTop) {
    main->mnuPopupWeekdayEffect_Click();
    QPointer<frmWDDescription> first(main->windows().weekdayPopup());
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(first->lblWeekDay.Caption(), QStringLiteral("Lughnasadh"));
    main->mnuPopupWeekdayEffect_Click();
    EXPECT_EQ(main->windows().weekdayPopup(), first.data());
    // Counting the top-level windows would reveal a second popup that the weekdayPopup() accessor
    // does not return.
    int popups = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("frmWDDescription")) ++popups;
    }
    EXPECT_EQ(popups, 1);
    // Closing the main window closes the popup before its five seconds are over, and its passes with it.
    main->close();
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(first->tmrOnceTimer.Enabled());
    EXPECT_FALSE(first->tmrFadeTimer.Enabled());
    // Runs the event loop so that the deferred deletion takes place.
    QTest::qWait(150);
    EXPECT_TRUE(first.isNull());
}

TEST_F(InfoCommands, VersionWindowIsModalAndClosedByEsc) {
    QString caption;
    QString title;
    // The version command blocks until its window closes, so the checks are queued beforehand and
    // run inside the modal loop. Escape ends that loop and lets the command return; the captions
    // are copied out because they are compared afterwards.
    QTimer::singleShot(50, [&] {
        auto* about = dynamic_cast<frmAbout*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        caption = about->Caption();
        title = about->lblTitle.Caption();
        QTest::keyClick(about, Qt::Key_Escape);
    });
    main->mnuPopupVersioninfo_Click();
    EXPECT_EQ(caption, QStringLiteral("Version info. of Horaweld"));
    EXPECT_EQ(title, QStringLiteral("Horaweld Ver1.21.00"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A label without a use for the right button hands the click to its own window; the weekday popup and the version
// window do nothing with it: they stay as they are and no menu opens.
TEST_F(InfoCommands, RightClickOnTheLabelsOfThePopupAndTheVersionWindowDoesNothing) {
    main->mnuPopupWeekdayEffect_Click();
    frmWDDescription* popup = main->windows().weekdayPopup();
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(&popup->lblWeekDay, Qt::RightButton);
    // Leaves time for a menu that would open through the event loop.
    QTest::qWait(50);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(main->mnuPopup.isVisible());

    // Starts as false, so the test also fails if the callback never reaches its check.
    bool stayed = false;
    QTimer::singleShot(50, [&] {
        auto* about = dynamic_cast<frmAbout*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        QTest::mouseClick(&about->lblTitle, Qt::RightButton);
        QTest::mouseClick(&about->lblDescription, Qt::RightButton);
        QTest::qWait(50);
        // Must be evaluated before Escape closes the window.
        stayed = about->isVisible() && QApplication::activePopupWidget() == nullptr && !main->mnuPopup.isVisible();
        QTest::keyClick(about, Qt::Key_Escape);
    });
    main->mnuPopupVersioninfo_Click();
    EXPECT_TRUE(stayed);
}

TEST(VersionWindow, EnterEscAndOkClose) {
    // Key_Return is the main key and Key_Enter the one on the keypad; Qt reports them separately,
    // so both are tried, each on a new window.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        frmAbout about(nullptr);
        about.Form_Load();
        about.show();
        ASSERT_TRUE(about.isVisible());
        QTest::keyClick(&about, key);
        EXPECT_FALSE(about.isVisible());
    }
    frmAbout about(nullptr);
    about.Form_Load();
    about.show();
    // An ordinary key leaves the window open, which shows that the keys above close it by their
    // meaning and not merely by being pressed.
    QTest::keyClick(&about, Qt::Key_A);
    EXPECT_TRUE(about.isVisible());
    QTest::mouseClick(&about.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    // The window lives on the stack and is only hidden by closing, so its labels can still be
    // read.
    EXPECT_EQ(about.lblDescription.Caption(), creditText());
    EXPECT_EQ(about.cmdOK.Caption(), QStringLiteral("OK"));
}

}  // namespace
