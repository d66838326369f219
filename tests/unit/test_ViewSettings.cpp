// The strip's view options in section [View]: what each read makes of a file, hand-edited ones included, and the
// bytes each write leaves.
#include <gtest/gtest.h>

#include <functional>

#include "strip/ViewSettings.h"
#include "support/FileBytes.h"
#include "support/SettingsFolderTest.h"

namespace {

class ViewSettingsFile : public SettingsFolderTest {};

// Reading is strict about values but not about layout: the case of section and key names and
// blanks around a value are ignored, while 1x is not 1 and 70% is not 70.
TEST_F(ViewSettingsFile, ReadsOnlyTheValuesItWritesAndDefaultsForTheRest) {
    struct Case {
        const char* what;
        QByteArray file;
        bool tray;
        bool countdown;
        bool clickThrough;
        // Reads as 100 whenever the stored figure is missing, malformed or not one of the offered
        // steps. It is not moved to the nearest step: 55 gives 100, not 50 or 60.
        int opacity;
    };
    const Case cases[] = {
        {"no file", "", false, false, false, 100},
        {"all stored", "[View]\r\nTray=1\r\nCountdown=1\r\nOpacity=70\r\nClickThrough=1\r\n", true, true, true, 70},
        {"keys in another case, blanks around the values", "[view]\r\ntray = 1 \r\nOPACITY= 50\r\n", true, false,
         false, 50},
        {"switches other than 1 are off", "[View]\r\nTray=2\r\nCountdown=yes\r\nClickThrough=1x\r\n", false, false,
         false, 100},
        {"an opacity the menu does not offer", "[View]\r\nOpacity=55\r\n", false, false, false, 100},
        {"an opacity out of range", "[View]\r\nOpacity=0\r\n", false, false, false, 100},
        {"an opacity with letters after it", "[View]\r\nOpacity=70%\r\n", false, false, false, 100},
        {"the keys of the strip's own section", "[Setting]\r\nTray=1\r\nOpacity=50\r\n", false, false, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(iniPath(), c.file);
        const ViewSettings settings(folder);
        EXPECT_EQ(settings.tray(), c.tray);
        EXPECT_EQ(settings.countdown(), c.countdown);
        EXPECT_EQ(settings.clickThrough(), c.clickThrough);
        EXPECT_EQ(settings.opacity(), c.opacity);
        // Reading never writes, so a hand-edited value stays as it was.
        EXPECT_EQ(readFileBytes(iniPath()), c.file);
    }
}

TEST_F(ViewSettingsFile, EachWriteChangesItsOwnKeyInItsOwnSection) {
    struct Case {
        const char* what;
        QByteArray before;
        // Each callback also checks the writer's result, which is true for a stored value and
        // false for a refused one.
        std::function<void(const ViewSettings&)> write;
        QByteArray after;
    };
    // A missing section is added after the existing ones, and a key already present is overwritten
    // even if its old value was invalid, as with Countdown=yes. The refused 75 has to leave
    // Opacity=80 untouched rather than reset it to the default.
    const Case cases[] = {
        {"a new section after the strip's", "[Setting]\r\nTop=15\r\n",
         [](const ViewSettings& s) { EXPECT_TRUE(s.storeTray(true)); }, "[Setting]\r\nTop=15\r\n[View]\r\nTray=1\r\n"},
        {"a hand-edited value replaced", "[View]\r\nCountdown=yes\r\n",
         [](const ViewSettings& s) { EXPECT_TRUE(s.storeCountdown(false)); }, "[View]\r\nCountdown=0\r\n"},
        {"an offered opacity", "[View]\r\nOpacity=55\r\n",
         [](const ViewSettings& s) { EXPECT_TRUE(s.storeOpacity(60)); }, "[View]\r\nOpacity=60\r\n"},
        {"an opacity not offered is refused", "[View]\r\nOpacity=80\r\n",
         [](const ViewSettings& s) { EXPECT_FALSE(s.storeOpacity(75)); }, "[View]\r\nOpacity=80\r\n"},
        {"click-through", "", [](const ViewSettings& s) { EXPECT_TRUE(s.storeClickThrough(true)); },
         "[View]\r\nClickThrough=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases share one path, so the file is removed first; the click-through case, with an
        // empty before, then shows that a write creates both file and section.
        QFile::remove(iniPath());
        if (!c.before.isEmpty()) writeFileBytes(iniPath(), c.before);
        // The temporary settings object is gone by the end of this statement, so the bytes
        // compared next are what remains after its destruction.
        c.write(ViewSettings(folder));
        EXPECT_EQ(readFileBytes(iniPath()), c.after);
    }
}

}  // namespace
