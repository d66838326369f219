// The popup menu's login-start command on the offscreen platform, with a configuration folder of the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "strip/frmMain.h"
#include "platform/desktop/LoginStart.h"
#include "support/FakeDesktop.h"
#include "support/FileBytes.h"
#include "support/ScopedVariable.h"
#include "support/SettingsFolderTest.h"

namespace {

// Points the configuration folder at a temporary one before the window is built, so the tests
// leave the user's own autostart entries alone.
class LoginStartCommand : public SettingsFolderTest {
  protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        ASSERT_TRUE(config.isValid());
        configHome = std::make_unique<ScopedVariable>("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        // No installed launcher: the entry is written for this program.
        dataDirs = std::make_unique<ScopedVariable>("XDG_DATA_DIRS", QFile::encodeName(config.path() + "/no-data"));
        window = std::make_unique<frmMain>(clock, folder, [] { return false; }, desktop);
        ASSERT_TRUE(window->Form_Load());
    }

    QString entry() const { return config.path() + "/autostart/io.github.horaweld.horaweld.desktop"; }

    // Opens the popup menu and closes it again; returns the tick it showed.
    bool tickAtOpening() {
        // popup() returns at once, unlike exec(), so the tick can be read while the menu is open.
        // A change to the entry is looked for after a fresh opening.
        window->mnuPopup.popup(QPoint(0, 0));
        QApplication::processEvents();
        const bool checked = window->mnuPopupLoginStart.Checked();
        window->mnuPopup.close();
        return checked;
    }

    // Members are destroyed in reverse order: the window goes before the clock and desktop it was
    // given, and the folder goes last, after the variables naming it.
    QTemporaryDir config;
    std::unique_ptr<ScopedVariable> configHome;
    std::unique_ptr<ScopedVariable> dataDirs;
    FakeDesktop desktop;
    // The last value is seconds since midnight: 52227 is 14:30:27.
    platform::FixedClock clock{2005, 10, 6, 52227.0};
    std::unique_ptr<frmMain> window;
};

TEST_F(LoginStartCommand, TickFollowsTheEntryAtEveryOpeningOfTheMenu) {
    EXPECT_TRUE(window->mnuPopupLoginStart.action()->isCheckable());
    EXPECT_FALSE(tickAtOpening());
    ASSERT_TRUE(QDir().mkpath(config.path() + "/autostart"));
    writeFileBytes(entry(), "[Desktop Entry]\nType=Application\nName=Horaweld\nExec=horaweld\n");
    EXPECT_TRUE(tickAtOpening()) << "an entry made elsewhere (by hand, by another copy) is seen";
    // The file still exists here, so its presence alone does not decide the tick.
    writeFileBytes(entry(), "[Desktop Entry]\nType=Application\nName=Horaweld\nExec=horaweld\nHidden=true\n");
    EXPECT_FALSE(tickAtOpening()) << "a hidden entry starts nothing";
    ASSERT_TRUE(QFile::remove(entry()));
    EXPECT_FALSE(tickAtOpening());
}

TEST_F(LoginStartCommand, CommandWritesAnEntryForThisProgramAndTheNextRemovesIt) {
    // trigger() acts like a click: it flips the checkable action, then runs the command.
    window->mnuPopupLoginStart.action()->trigger();
    EXPECT_TRUE(window->mnuPopupLoginStart.Checked());
    ASSERT_TRUE(QFileInfo::exists(entry()));
    EXPECT_EQ(readFileBytes(entry()), platform::GeneratedEntry(QCoreApplication::applicationFilePath()));
    // The leading newline ties the match to the start of a line, so the path must follow the Exec
    // key itself.
    EXPECT_TRUE(readFileBytes(entry()).contains("\nExec=" + QFile::encodeName(QCoreApplication::applicationFilePath())));
    EXPECT_TRUE(tickAtOpening());

    window->mnuPopupLoginStart.action()->trigger();
    EXPECT_FALSE(window->mnuPopupLoginStart.Checked());
    EXPECT_FALSE(QFileInfo::exists(entry()));
    EXPECT_FALSE(QFileInfo::exists(iniPath())) << "the command is no setting of the settings file";
}

TEST_F(LoginStartCommand, EntryThatCannotBeWrittenLeavesTheTickOff) {
    // A plain file in the folder's place blocks the entry even for root, whom permission bits
    // would not stop.
    writeFileBytes(config.path() + "/autostart", "a file where the folder should be");
    window->mnuPopupLoginStart.action()->trigger();
    // The trigger itself ticks the action, so an unticked one shows that the failed write took the
    // tick back.
    EXPECT_FALSE(window->mnuPopupLoginStart.Checked());
    EXPECT_EQ(readFileBytes(config.path() + "/autostart"), "a file where the folder should be");
}

}  // namespace
