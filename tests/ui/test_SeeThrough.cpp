// The strip's opacity submenu and click-through item on the offscreen platform: where they stand in the menu, the
// [View] keys they write and read back at the next start, hand-edited values, the item that needs the
// notification area's icon, --no-click-through, and the note shown while no compositor runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWindow>
#include <memory>

#include "strip/frmMain.h"
#include "support/FakeDesktop.h"
#include "support/FileBytes.h"
#include "support/SettingsFolderTest.h"

namespace {

// Each test writes horaweld's settings file (or leaves it absent), starts a strip on it with
// start(), works the menu through the helpers and compares the file byte for byte. The file is
// what carries state from one start to the next, since each start builds a new window. The fake
// desktop is shared by all starts of a test, so a change to it holds until the test changes it
// again.
class SeeThroughCommands : public SettingsFolderTest {
  protected:
    // The icon has an area to show in, so a stored tray tick puts it there: click-through has its way back.
    SeeThroughCommands() { desktop.trayArea = true; }

    // Returns the strip loaded but not shown; a test that needs a native window shows it itself.
    // Any reference from an earlier start, including one from see(), dangles after this call.
    frmMain& start(bool noClickThrough = false) {
        // Destroys the old strip first. The assignment below alone would build the new one while
        // the old still lived, with two strips on one settings folder.
        window.reset();
        window = std::make_unique<frmMain>(clock, folder, [] { return false; }, desktop);
        // Goes before Form_Load, so the switch is already set when the strip loads.
        if (noClickThrough) window->seeThrough().startWithoutClickThrough();
        EXPECT_TRUE(window->Form_Load());
        return *window;
    }
    SeeThrough& see() { return window->seeThrough(); }

    // The opacity the menu ticks; 0 when it ticks none, -1 when more than one.
    int tickedOpacity() {
        // 0 can stand for "none" because no opacity on offer is 0. With 100 and 70 both ticked the
        // value goes 0, 100, -1, and a further tick keeps it at -1. Items and kOpacities are
        // matched by index, so both must keep the same order.
        int ticked = 0;
        for (size_t i = 0; i < see().mnuPopupOpacityItems.size(); ++i) {
            if (!see().mnuPopupOpacityItems[i].Checked()) continue;
            ticked = ticked == 0 ? ViewSettings::kOpacities[i] : -1;
        }
        return ticked;
    }
    // Goes through the action, as a click would, so the handler runs as well as the tick. A
    // percentage that is not in kOpacities triggers nothing.
    void choose(int percent) {
        for (size_t i = 0; i < ViewSettings::kOpacities.size(); ++i) {
            if (ViewSettings::kOpacities[i] == percent) see().mnuPopupOpacityItems[i].action()->trigger();
        }
    }
    bool transparentForInput() const { return window->windowFlags().testFlag(Qt::WindowTransparentForInput); }
    // Opens the submenu as the user does and closes it again; whether it showed the note.
    bool noteShown() {
        // popup() returns at once, where exec() would block the test until the menu closed. The
        // visibility is read before close(), while the submenu is still open.
        see().mnuPopupOpacity.popup(QPoint(0, 0));
        QApplication::processEvents();
        const bool shown = see().mnuPopupOpacityNote.Visible() && see().mnuPopupOpacitySep.Visible();
        see().mnuPopupOpacity.close();
        return shown;
    }

    // Declared before the window, as the clock is: members are destroyed in reverse order, so the
    // strip goes before the objects it was given.
    FakeDesktop desktop;
    platform::FixedClock clock{2005, 10, 6, 52227.0};
    std::unique_ptr<frmMain> window;
};

TEST_F(SeeThroughCommands, ItemsFollowTheLoginStartItemWithTheirAccessKeys) {
    frmMain& w = start();
    const QList<QAction*> actions = w.mnuPopup.actions();
    const qsizetype login = actions.indexOf(w.mnuPopupLoginStart.action());
    ASSERT_GE(login, 0);
    // After the tray and countdown commands.
    const qsizetype countdown = actions.indexOf(w.mnuPopupCountdown.action());
    // Two places on, because the tray command stands between the two. A missing countdown item
    // gives -1, which cannot equal login + 2 once login is known to be 0 or more.
    ASSERT_EQ(countdown, login + 2);
    // Guards the reads up to countdown + 3 below, which would otherwise run past the end of the
    // list.
    ASSERT_LT(countdown + 3, actions.size());
    EXPECT_EQ(actions[countdown + 1], see().mnuPopupOpacity.action());
    EXPECT_EQ(actions[countdown + 1]->text(), QStringLiteral("透明度(&O)"));
    EXPECT_EQ(actions[countdown + 2], see().mnuPopupClickThrough.action());
    EXPECT_EQ(see().mnuPopupClickThrough.Caption(), QStringLiteral("クリックを透過する(&K)"));
    EXPECT_TRUE(see().mnuPopupClickThrough.action()->isCheckable());
    EXPECT_EQ(actions[countdown + 3], w.mnuPopupSep2.action()) << "the specified items after them stay as they were";

    QStringList captions;
    for (const platform::MenuItem& item : see().mnuPopupOpacityItems) {
        captions << item.Caption();
        EXPECT_TRUE(item.action()->isCheckable());
        EXPECT_TRUE(item.action()->actionGroup() && item.action()->actionGroup()->isExclusive()) << "one of them";
    }
    EXPECT_EQ(captions, QStringList({QStringLiteral("100%（不透明）(&1)"), "90%(&9)", "80%(&8)", "70%(&7)", "60%(&6)",
                                     "50%(&5)"}));
    EXPECT_EQ(tickedOpacity(), 100);
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);
    EXPECT_FALSE(QFile::exists(iniPath())) << "a start with no file writes none";
}

TEST_F(SeeThroughCommands, ChosenOpacityIsStoredAppliedAndReadBackAtTheNextStart) {
    writeFileBytes(iniPath(), "[Setting]\r\nAdjust=4.5\r\n");
    // No value equals the one stored before it (100 by default at first), so every choice is a
    // real change. 100 comes in the middle to show that the default is written out too when it
    // replaces another value.
    for (const int percent : {70, 50, 90, 100, 60, 80}) {
        SCOPED_TRACE(percent);
        start();
        choose(percent);
        EXPECT_EQ(tickedOpacity(), percent);
        // Qt keeps a window's opacity in whole 255ths: 0.7 is 178.5 of them and cannot be held
        // exactly, so one step of difference is allowed. 1.0 is exact, which is why other tests
        // compare it without a tolerance.
        EXPECT_NEAR(window->windowOpacity(), percent / 100.0, 1.0 / 255);
        EXPECT_EQ(readFileBytes(iniPath()),
                  "[Setting]\r\nAdjust=4.5\r\n[View]\r\nOpacity=" + QByteArray::number(percent) + "\r\n");
        // Nothing is chosen after this start, so the tick and the opacity can only come from the
        // file.
        start();
        EXPECT_EQ(tickedOpacity(), percent);
        EXPECT_NEAR(window->windowOpacity(), percent / 100.0, 1.0 / 255);
    }
}

TEST_F(SeeThroughCommands, HandEditedValuesReadAsTheDefaultsAndStayInTheFile) {
    // The first four rows keep Tray=1, so click-through stays off there because of its own value
    // and not for want of the icon. The last row turns that round: a valid 1, but no icon.
    const QByteArray files[] = {
        "[View]\r\nOpacity=55\r\nClickThrough=2\r\nTray=1\r\n",
        "[View]\r\nOpacity=70%\r\nClickThrough=yes\r\nTray=1\r\n",
        "[View]\r\nOpacity=\r\nClickThrough=\r\nTray=1\r\n",
        "[View]\r\nOpacity=-50\r\nClickThrough=-1\r\nTray=1\r\n",
        // Click-through without the icon is not taken, and not written over either.
        "[View]\r\nOpacity=abc\r\nClickThrough=1\r\nTray=0\r\n",
    };
    for (const QByteArray& file : files) {
        SCOPED_TRACE(file.toStdString());
        writeFileBytes(iniPath(), file);
        start();
        EXPECT_EQ(tickedOpacity(), 100);
        EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);
        EXPECT_FALSE(see().mnuPopupClickThrough.Checked());
        EXPECT_FALSE(see().clickThrough());
        EXPECT_FALSE(transparentForInput());
        // Loading must not tidy the file: a value that reads as the default stays as the user
        // typed it.
        EXPECT_EQ(readFileBytes(iniPath()), file);
    }
}

TEST_F(SeeThroughCommands, ClickThroughIsOfferedOnlyWithTheTrayIcon) {
    // With no file there is no stored tray tick, so the icon is not shown even though the desktop
    // has an area for it.
    start();
    EXPECT_FALSE(see().mnuPopupClickThrough.Enabled());
    see().mnuPopupClickThrough.action()->trigger();
    EXPECT_FALSE(see().clickThrough()) << "a disabled item does nothing";
    EXPECT_FALSE(QFile::exists(iniPath()));

    writeFileBytes(iniPath(), "[View]\r\nTray=1\r\n");
    frmMain& w = start();
    EXPECT_TRUE(see().mnuPopupClickThrough.Enabled());
    EXPECT_FALSE(see().mnuPopupClickThrough.Checked());
    w.show();
    // The strip needs its native window before the toggle, so that position, window id and the
    // QWindow's flags can be compared across it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QPoint place = w.pos();
    const WId native = w.winId();
    see().mnuPopupClickThrough.action()->trigger();
    EXPECT_TRUE(see().mnuPopupClickThrough.Checked());
    EXPECT_TRUE(transparentForInput());
    // The widget's flags alone could change without reaching the window on screen, so the
    // QWindow's are checked as well.
    EXPECT_TRUE(w.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_EQ(readFileBytes(iniPath()), "[View]\r\nTray=1\r\nClickThrough=1\r\n");
    // Qt's setWindowFlags would have hidden the strip.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.pos(), place);
    // The same id means the native window was changed in place and not made anew.
    EXPECT_EQ(w.winId(), native);

    start();
    EXPECT_TRUE(see().mnuPopupClickThrough.Checked());
    EXPECT_TRUE(transparentForInput()) << "read back at the next start, before the strip shows";
    see().mnuPopupClickThrough.action()->trigger();
    EXPECT_FALSE(see().mnuPopupClickThrough.Checked());
    EXPECT_FALSE(transparentForInput());
    // Turning it off writes 0 and keeps the key in its place.
    EXPECT_EQ(readFileBytes(iniPath()), "[View]\r\nTray=1\r\nClickThrough=0\r\n");
}

TEST_F(SeeThroughCommands, TheIconGoingTurnsClickThroughOffForGood) {
    writeFileBytes(iniPath(), "[View]\r\nTray=1\r\nClickThrough=1\r\n");
    start();
    ASSERT_TRUE(see().clickThrough());
    // Reports the icon's loss directly; the desktop still has its tray area and the file still
    // says Tray=1.
    see().trayShown(false);
    EXPECT_FALSE(see().clickThrough());
    EXPECT_FALSE(transparentForInput());
    EXPECT_FALSE(see().mnuPopupClickThrough.Enabled());
    EXPECT_FALSE(see().mnuPopupClickThrough.Checked());
    EXPECT_EQ(readFileBytes(iniPath()), "[View]\r\nTray=1\r\nClickThrough=0\r\n");
    see().trayShown(true);
    EXPECT_TRUE(see().mnuPopupClickThrough.Enabled());
    EXPECT_FALSE(see().clickThrough()) << "an icon that comes back does not bring click-through with it";

    // An icon that never showed leaves the stored choice alone.
    writeFileBytes(iniPath(), "[View]\r\nTray=0\r\nClickThrough=1\r\n");
    start();
    // Click-through was not taken at this start, so there is nothing to turn off and the stored 1
    // must not become 0.
    see().trayShown(false);
    EXPECT_EQ(readFileBytes(iniPath()), "[View]\r\nTray=0\r\nClickThrough=1\r\n");
}

TEST_F(SeeThroughCommands, NoClickThroughAtTheStartStoresItOff) {
    writeFileBytes(iniPath(), "[View]\r\nTray=1\r\nClickThrough=1\r\nOpacity=60\r\n");
    start(true);
    EXPECT_FALSE(see().clickThrough());
    EXPECT_FALSE(transparentForInput());
    EXPECT_TRUE(see().mnuPopupClickThrough.Enabled()) << "it can be turned on again";
    EXPECT_EQ(tickedOpacity(), 60);
    // Only the ClickThrough value changes; the key keeps its place between the other two, and the
    // opacity is still applied.
    EXPECT_EQ(readFileBytes(iniPath()), "[View]\r\nTray=1\r\nClickThrough=0\r\nOpacity=60\r\n");
    // Started without the switch this time, so it is the stored 0 that keeps click-through off.
    start();
    EXPECT_FALSE(see().clickThrough()) << "for good";
}

TEST_F(SeeThroughCommands, WithoutACompositorTheSubmenuSaysWhenTheOpacityShows) {
    // Set before the start, so the strip meets a desktop without a compositor from the beginning.
    desktop.showsOpacity = false;
    start();
    EXPECT_TRUE(noteShown());
    EXPECT_FALSE(see().mnuPopupOpacityNote.Enabled()) << "a note, not a command";
    EXPECT_EQ(see().mnuPopupOpacityNote.Caption(), QStringLiteral("コンポジタが起動すると反映されます"));
    choose(70);
    EXPECT_EQ(readFileBytes(iniPath()), "[View]\r\nOpacity=70\r\n") << "the choice is stored all the same";
    EXPECT_NEAR(window->windowOpacity(), 0.7, 1.0 / 255) << "and set for a compositor to read";
    // A compositor that starts (or stops) later is seen at the next opening of the submenu.
    desktop.showsOpacity = true;
    EXPECT_FALSE(noteShown());
    desktop.showsOpacity = false;
    EXPECT_TRUE(noteShown());
}

}  // namespace
