// The strip's settings in section [Setting]: what each read makes of the file, and the bytes each write leaves.
#include <gtest/gtest.h>

#include <functional>

#include "strip/StripSettings.h"
#include "support/FileBytes.h"
#include "support/SettingsFolderTest.h"

namespace {

// The base supplies both ends of each check: folder goes to the settings object, iniPath() is
// where the raw bytes are put and read back.
class StripSettingsFile : public SettingsFolderTest {};

TEST_F(StripSettingsFile, ReadsWhatTheFileHoldsAndDefaultsForWhatItLacks) {
    struct Case {
        const char* what;
        QByteArray file;
        // Positional order is top, left, height, width. Each missing key falls back on its own:
        // with only Top=7 stored, the others still read 0, 780 and 11280.
        StripPlace place;
        bool onTop;
        bool hideReal;
        float adjust;
    };
    const Case cases[] = {
        {"no file", "", {0, 0, 780, 11280}, false, false, 0.0F},
        {"all stored",
         "[Setting]\r\nTop=15\r\nLeft=-30\r\nHeight=405\r\nWidth=9000\r\nAlwaysOnTop=1\r\nHideRealDatetime=1\r\n"
         "Adjust=4.37\r\n",
         {15, -30, 405, 9000}, true, true, 4.37F},
        {"options other than 1 are off", "[Setting]\r\nAlwaysOnTop=2\r\nHideRealDatetime=yes\r\n", {0, 0, 780, 11280},
         false, false, 0.0F},
        {"keys in another case, an offset with letters after it",
         "[setting]\r\ntop=7\r\nALWAYSONTOP=1\r\nadjust=-1.5abc\r\n", {7, 0, 780, 11280}, true, false, -1.5F},
        {"the keys of another section", "[Other]\r\nTop=7\r\nAdjust=3\r\n", {0, 0, 780, 11280}, false, false, 0.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(iniPath(), c.file);
        const StripSettings settings(folder);
        const StripPlace place = settings.place();
        EXPECT_EQ(place.top, c.place.top);
        EXPECT_EQ(place.left, c.place.left);
        EXPECT_EQ(place.height, c.place.height);
        EXPECT_EQ(place.width, c.place.width);
        EXPECT_EQ(settings.alwaysOnTop(), c.onTop);
        EXPECT_EQ(settings.hideRealDatetime(), c.hideReal);
        // Exact float equality: the text 4.37 has to give the same float as the literal 4.37F. For
        // -1.5abc the leading number counts and the letters are dropped.
        EXPECT_EQ(settings.adjust(), c.adjust);
    }
}

TEST_F(StripSettingsFile, EachWriteChangesItsOwnKeysOnly) {
    struct Case {
        const char* what;
        QByteArray before;
        std::function<void(const StripSettings&)> write;
        QByteArray after;
    };
    // storePlace takes top, left, height, width and whether the corner is known. In the first case
    // -15 becomes 0, the tie 44.5 goes to the even 44, 405.4 to 405 and 11190.6 to 11191. A key
    // already there, Width, is replaced where it stands; the missing ones are appended after it.
    const Case cases[] = {
        {"the frame, rounded to whole twips, a negative figure as 0", "; mine\r\n[Setting]\r\nWidth=1\r\n",
         [](const StripSettings& s) { s.storePlace(-15.0F, 44.5F, 405.4F, 11190.6F, true); },
         "; mine\r\n[Setting]\r\nWidth=11191\r\nTop=0\r\nLeft=44\r\nHeight=405\r\n"},
        {"the frame where the corner is unknown keeps the stored corner", "[Setting]\r\nTop=300\r\nLeft=45\r\n",
         [](const StripSettings& s) { s.storePlace(0.0F, 0.0F, 405.0F, 11190.0F, false); },
         "[Setting]\r\nTop=300\r\nLeft=45\r\nHeight=405\r\nWidth=11190\r\n"},
        {"an option turns over from what is stored", "[Setting]\r\nAlwaysOnTop=1\r\n",
         [](const StripSettings& s) { EXPECT_FALSE(s.toggleAlwaysOnTop()); }, "[Setting]\r\nAlwaysOnTop=0\r\n"},
        {"a value other than 1 counts as off", "[Setting]\r\nHideRealDatetime=2\r\n",
         [](const StripSettings& s) { EXPECT_TRUE(s.toggleHideRealDatetime()); }, "[Setting]\r\nHideRealDatetime=1\r\n"},
        {"the colours as RRGGBB", "",
         [](const StripSettings& s) {
             // The low byte of the number is red, so 0x0000FF is written as FF0000 and 0x102030 as
             // 302010. True selects ForeColor, false BackColor.
             s.storeColour(true, 0x0000FF);
             s.storeColour(false, 0x102030);
         },
         "[Setting]\r\nForeColor=FF0000\r\nBackColor=302010\r\n"},
        {"the offset in its shortest exact form", "[Setting]\r\nAdjust=0\r\n",
         [](const StripSettings& s) { EXPECT_TRUE(s.storeAdjust(-3.0F)); }, "[Setting]\r\nAdjust=-3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a case with an empty before would start from the previous case's output
        // instead of from no file.
        QFile::remove(iniPath());
        if (!c.before.isEmpty()) writeFileBytes(iniPath(), c.before);
        c.write(StripSettings(folder));
        EXPECT_EQ(readFileBytes(iniPath()), c.after);
    }
}

TEST_F(StripSettingsFile, StoredColoursReadBackAndSystemColoursStandInForNone) {
    // One object serves the reads before and after the store, so a getter that kept its first
    // answer would fail here.
    const StripSettings settings(folder);
    EXPECT_EQ(settings.backColor(), COLOR_WINDOW);
    EXPECT_EQ(settings.foreColor(), COLOR_WINDOWTEXT);
    settings.storeColour(false, 0x102030);
    EXPECT_EQ(settings.backColor(), 0x102030);
    EXPECT_EQ(settings.foreColor(), COLOR_WINDOWTEXT);
}

}  // namespace
