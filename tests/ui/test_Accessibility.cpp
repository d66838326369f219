/*
 * Compares what Qt's accessibility tree says of the strip, the timetable, the weekday popup and
 * the version window with the texts and roles expected of them. Each test first calls start(),
 * which writes a settings file, builds the strip on a fixed clock and a fake desktop, and ticks it
 * once by hand; the other windows are then opened from that strip. expectRead() checks a window's
 * own role and title, then flattens its controls through readAloud() and compares them in order.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <memory>

#include "strip/frmMain.h"
#include "info/InfoTexts.h"
#include "info/frmAbout.h"
#include "info/frmWDDescription.h"
#include "moongate/frmMoongateList.h"
#include "support/FakeDesktop.h"
#include "support/FileBytes.h"
#include "support/SettingsFolderTest.h"

namespace {

// What a screen reader reads of a window: the names of its shown controls, in the order it walks them.
QStringList readAloud(QAccessibleInterface& node) {
    QStringList names;
    for (int i = 0; i < node.childCount(); ++i) {
        QAccessibleInterface* child = node.child(i);
        // A hidden control is passed over together with everything inside it.
        if (child == nullptr || child->state().invisible) continue;
        if (child->childCount() > 0) {
            // A control with children adds only their names; its own is left out.
            names << readAloud(*child);
        } else if (const QString name = child->text(QAccessible::Name); !name.isEmpty()) {
            names << name;
        }
    }
    return names;
}

QAccessibleInterface& accessibleOf(QWidget& window) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(&window);
    EXPECT_NE(found, nullptr);
    return *found;
}

// A window is announced by its role and title, then its controls are read.
void expectRead(QWidget& window, QAccessible::Role role, const QString& title, const QStringList& controls) {
    QAccessibleInterface& accessible = accessibleOf(window);
    EXPECT_EQ(accessible.role(), role);
    EXPECT_EQ(accessible.text(QAccessible::Name), title);
    // Joined, so a failure shows the texts.
    EXPECT_EQ(readAloud(accessible).join(QLatin1Char('|')).toStdString(),
              controls.join(QLatin1Char('|')).toStdString());
}

// The 21 destinations of the rotation, G1 to G21.
QByteArray gates() {
    QByteArray section = "[MoonGate]\r\n";
    // The first line is "Gate1=G1". Every line ends with a line break, so the settings that
    // start() appends can open with a section header of their own.
    for (int i = 1; i <= 21; ++i) section += "Gate" + QByteArray::number(i) + "=G" + QByteArray::number(i) + "\r\n";
    return section;
}

class ScreenReader : public SettingsFolderTest {
  protected:
    void TearDown() override {
        // The window goes before the base class resets the locale. No event loop runs here to
        // carry out pending deleteLater() calls, so they are delivered by hand.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SettingsFolderTest::TearDown();
    }

    // Settings are whole sections, put after the gates, and are on disk before the window is
    // built. With the timer stopped and one tick made by hand, the captions stay those of the
    // fixed moment.
    frmMain& start(const QByteArray& settings) {
        writeFileBytes(iniPath(), gates() + settings);
        window = std::make_unique<frmMain>(
            clock, folder, [] { return false; }, desktop);
        window->Form_Load();
        window->tmrTimer.setEnabled(false);
        window->tmrTimer_Timer();
        window->show();
        return *window;
    }

    // Declared before the window, as the clock is, because the window is built with both: members
    // are destroyed in reverse order, so they outlive it.
    FakeDesktop desktop;
    // 2005-10-06 (a Thursday) 14:30:27: game day 25, Lughnasadh 04:18.
    platform::FixedClock clock{2005, 10, 6, 52227.0};
    std::unique_ptr<frmMain> window;
};

TEST_F(ScreenReader, ReadsTheStripLeftToRightWithoutWhatIsHidden) {
    struct Case {
        const char* what;
        QByteArray settings;
        bool realDate;
    };
    const Case cases[] = {
        {"with the real date", "", true},
        {"real date hidden", "[Setting]\r\nHideRealDatetime=1\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmMain& w = start(c.settings);
        // readAloud() drops empty names while the expected list would keep one, so an empty
        // caption is caught here, where the cause is plain.
        ASSERT_FALSE(w.lblMoongate.Caption().isEmpty());
        QStringList expected;
        if (c.realDate) expected << QStringLiteral("リアル日時") << QStringLiteral("2005/10/06(Thu) 14:30:27");
        expected << QStringLiteral("テサリ時刻") << QStringLiteral("Lughnasadh 04:18 TT") << QStringLiteral("↑")
                 << QStringLiteral("↓") << QStringLiteral("影の向き") << QStringLiteral("南西")
                 << QStringLiteral("開門中") << w.lblMoongate.Caption();
        expectRead(w, QAccessible::Window, QStringLiteral("Horaweld(25/40)"), expected);
        // Ends this case's window before the next start(); the assignment there would destroy the
        // old one only after the new one was built.
        window.reset();
    }
}

// A row whose destination is watched for alerts says so between its closing time and its destination.
TEST_F(ScreenReader, ReadsTheTimetableRowByRow) {
    frmMain& w = start("");
    w.mnuPopupMoongateList_Click();
    frmMoongateList& list = *w.windows().timetable();
    // Called by hand, so the rows are filled without waiting for the timer to fire.
    list.tmrOnceTimer_Timer();
    ASSERT_FALSE(list.lblMoongate[1]->Caption().isEmpty());
    const QString watched = list.lblMoongate[6]->Caption();
    // The unwatched pass has to come first, since nothing takes the watch off again. Both passes
    // read the same open timetable, so the marks must appear in a list already shown.
    for (const bool watching : {false, true}) {
        SCOPED_TRACE(watching ? "one destination watched" : "none watched");
        if (watching) w.alerts().setWatched(watched, true);
        QStringList expected;
        int marks = 0;
        for (size_t i = 1; i <= moongate::kTimetableRows; ++i) {
            expected << list.lblOpen[i]->Caption() << QStringLiteral(" ～ ") << list.lblClose[i]->Caption();
            // Rows are matched by destination, not by number, so each repeat of the watched one
            // expects its mark.
            if (watching && list.lblMoongate[i]->Caption() == watched) {
                expected << QStringLiteral("通知対象");
                ++marks;
            }
            expected << list.lblMoongate[i]->Caption();
        }
        // With 21 destinations in rotation, the one in row 6 comes back in row 6 + 21 = 27; a
        // third mark would need row 48.
        EXPECT_EQ(marks, watching ? 2 : 0) << "rows 6 and 27";
        expectRead(list, QAccessible::Window, list.Caption(), expected);
    }
}

TEST_F(ScreenReader, ReadsThePopupAndTheVersionWindow) {
    frmMain& w = start("");
    w.mnuPopupWeekdayEffect_Click();
    ASSERT_NE(w.windows().weekdayPopup(), nullptr);
    expectRead(
        *w.windows().weekdayPopup(), QAccessible::Notification, QStringLiteral("曜日効果"),
        {QStringLiteral("Lughnasadh"), weekdayEffectLines(QStringLiteral("Lughnasadh")).join(QLatin1Char('\n'))});

    // Lives on the stack, so it is gone at the end of the test, before TearDown() destroys the
    // strip it was given.
    frmAbout about(&w);
    about.Form_Load();
    about.show();
    // The text separates its lines with "\r\n" but the label is read with "\n", so it is split and
    // joined again; all four lines count as one name.
    QStringList credits = creditText().split(QStringLiteral("\r\n"));
    ASSERT_EQ(credits.size(), 4);
    expectRead(about, QAccessible::Dialog, QStringLiteral("Version info. of Horaweld"),
               {about.lblTitle.Caption(), credits.join(QLatin1Char('\n')), QStringLiteral("OK")});
    EXPECT_TRUE(about.lblTitle.Caption().startsWith(QStringLiteral("Horaweld Ver")));
    // Each kind of control as a screen reader meets it: the button as Qt describes it, the label and the picture,
    // which paint themselves, as our own descriptions give them.
    const struct {
        QWidget* control;
        QAccessible::Role role;
    } controls[] = {
        {&about.cmdOK, QAccessible::Button},
        {&about.lblTitle, QAccessible::StaticText},
        {&about.picIcon, QAccessible::Graphic},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        QAccessibleInterface* found = QAccessible::queryAccessibleInterface(c.control);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->role(), c.role);
    }
}

}  // namespace
