// The job timetables over the real settings engine and a temporary folder.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

#include "arbeit/clsArbeit.h"
#include "common/modCommon.h"
#include "support/FileBytes.h"

// Checks the job timetables of five towns: how shop codes expand, which hours offer jobs, how
// watch flags are loaded and stored, and what is announced. A Timetable test has a temporary
// folder of its own, and store and stored go through the same settings file as the clsArbeit under
// test. Initialize reads the flags, so store has to come before town. SetCheck takes ticks from
// Rows and passes them on to the file and to the marks in memory, which checkedHours shows in the
// form the file holds.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Decodes the literal's bytes as UTF-8, so the Japanese texts compare right only when the compiler
// keeps narrow literals in UTF-8.
QString u8(const char* text) { return QString::fromUtf8(text); }

// A list of check rows without a display.
class Rows : public platform::CheckRows {
  public:
    explicit Rows(std::vector<bool> ticks) : m_ticks(std::move(ticks)) {}
    int32_t ListCount() const override { return static_cast<int32_t>(m_ticks.size()); }
    // There is no range check: a row outside 0 to ListCount() - 1 is undefined behaviour, so the
    // caller has to ask ListCount first.
    bool Selected(int32_t row) const override { return m_ticks[static_cast<size_t>(row)]; }

  private:
    std::vector<bool> m_ticks;
};

class Timetable : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The closing slash matters because further names are appended directly, as in folder +
        // "missing/".
        folder = dir.path() + QLatin1Char('/');
    }

    // A failed ASSERT_TRUE leaves this helper but not the test that called it, which goes on with
    // the file as it was.
    void store(const QString& key, const QString& value) {
        clsIniFile ini = settingsAccess(folder, QStringLiteral("Arbeit"));
        ASSERT_TRUE(ini.SetString(key, value));
    }

    // The default "<missing>" tells a key that was not written from one that holds thirteen zeros.
    QString stored(const QString& key) {
        clsIniFile ini = settingsAccess(folder, QStringLiteral("Arbeit"));
        return ini.GetString(key, QStringLiteral("<missing>"));
    }

    // Uses EXPECT_EQ because the ASSERT macros cannot stand in a function that returns a value.
    // Initialize is expected to give 0 for region numbers without a town as well.
    clsArbeit town(int32_t region) {
        clsArbeit timetable(folder);
        EXPECT_EQ(timetable.Initialize(region), 0);
        return timetable;
    }

    // The hours 6..18 as 13 characters: '1' where Checked.
    static QString checkedHours(const clsArbeit& timetable) {
        const ArbeitSchedule schedule = timetable.GetSchedule();
        QString text;
        // The schedule is indexed by the hour itself, so hour 6 becomes character 0 and hour 18
        // character 12.
        for (int16_t hour = 6; hour <= 18; ++hour) text += schedule[hour].Checked ? QLatin1Char('1') : QLatin1Char('0');
        return text;
    }

    QTemporaryDir dir;
    QString folder;
};

TEST(ShopCodes, ExpandToShopNamesJoinedBySlashes) {
    struct Case {
        const char* what;
        const char* codes;
        const char* expanded;
    };
    // One character is one code: 羊宿雑 gives three names with two slashes between them. Three codes
    // are the limit; the four of 食聖鍛薬 give an empty text, not the first three names.
    const Case cases[] = {
        {"three codes", "羊宿雑", "羊飼いの少年/旅館/雑貨屋"},
        {"two codes", "食聖", "食料品店/聖堂"},
        {"one code", "薬", "ヒーラーの家"},
        {"a code without a shop stays", "花", "花"},
        {"known and unknown mixed", "花木", "花/伐採"},
        {"every town's hour 6 of region 5", "雑薬衣", "雑貨屋/ヒーラーの家/衣料品店"},
        {"the last codes of the table", "書武堀", "書店/武器屋/採掘"},
        {"empty", "", ""},
        {"four characters give nothing", "食聖鍛薬", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ExpandShopCodes(u8(c.codes)), u8(c.expanded));
    }
}

TEST_F(Timetable, RegionsHoldTheirTownsAndTimetables) {
    // Hours 6..18 per town, one cell per hour, separated by '|'.
    const char* const expected[5][2] = {
        {"ティルコネイル", "薬|羊宿雑|---|---|---|---|食聖鍛|---|---|---|---|---|---"},
        {"トゥガルドアイル", "---|木|---|---|---|---|---|---|---|---|---|---|---"},
        {"ダンバートン", "薬|官雑衣|---|---|---|---|食聖|書|---|武|---|---|---"},
        {"バンホール", "---|---|---|---|---|堀|聖鍛|---|---|---|---|---|---"},
        {"イメンマハ", "雑薬衣|花|---|---|---|---|食|---|---|武|---|---|---"},
    };
    // Regions count from 1 and the table from 0: region 3 reads expected[2], where hour 13 is the
    // eighth cell, 書.
    for (int32_t region = 1; region <= 5; ++region) {
        SCOPED_TRACE(region);
        const clsArbeit timetable = town(region);
        EXPECT_EQ(timetable.TownName(), u8(expected[region - 1][0]));
        // Both ways to a town's name must agree, since tests store flags under arbeitTownName and
        // the timetable looks them up by its own name.
        EXPECT_EQ(arbeitTownName(region), u8(expected[region - 1][0]));
        const ArbeitSchedule schedule = timetable.GetSchedule();
        QStringList cells;
        for (int16_t hour = 6; hour <= 18; ++hour) cells << schedule[hour].ShopCodes;
        EXPECT_EQ(cells.join(QLatin1Char('|')), u8(expected[region - 1][1]));
    }
}

TEST_F(Timetable, NoSettingsFileWatchesNothing) {
    for (int32_t region = 1; region <= 5; ++region) {
        const clsArbeit timetable = town(region);
        EXPECT_EQ(checkedHours(timetable), QStringLiteral("0000000000000"));
        // The hours run past the timetable on both sides, so hours outside 6 to 18 must be refused
        // too.
        for (int16_t hour = -1; hour <= 24; ++hour) {
            // The old text shows that Announce empties its output when it returns false instead of
            // leaving it alone.
            QString text = QStringLiteral("stale");
            EXPECT_FALSE(timetable.Announce(hour, text)) << region << " " << hour;
            EXPECT_EQ(text, QString());
        }
    }
}

TEST_F(Timetable, InitializeReadsTheStoredFlags) {
    struct Case {
        const char* what;
        const char* flags;
        const char* checked;
    };
    // In "2 y-1Y0 10000" the ones stand at positions 4 and 8, counted from 0, so hours 10 and 14
    // are watched.
    const Case cases[] = {
        {"all watched", "1111111111111", "1111111111111"},
        {"a 1 and twelve other characters watch hour 6 alone", "1xxxxxxxxxxxx", "1000000000000"},
        {"a short string leaves the later hours unwatched", "01", "0100000000000"},
        {"characters after the thirteenth are ignored", "0000000000001111", "0000000000001"},
        {"only the character 1 watches", "2 y-1Y0 10000", "0000100010000"},
        {"empty", "", "0000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(u8("ダンバートン"), u8(c.flags));
        EXPECT_EQ(checkedHours(town(3)), u8(c.checked));
    }
}

TEST_F(Timetable, StoredMarkAtAnHourWithoutJobIsLoadedButNeverAnnouncedNorStoredAgain) {
    // トゥガルドアイル has a job at hour 7 only; hour 6 is "---".
    store(u8("トゥガルドアイル"), u8("11"));
    clsArbeit timetable = town(2);
    // Loading takes the flags as they stand, without asking whether the hour has a job; that
    // question comes up in Announce and SetCheck.
    EXPECT_EQ(checkedHours(timetable), QStringLiteral("1100000000000"));
    QString text;
    EXPECT_FALSE(timetable.Announce(6, text));
    EXPECT_EQ(text, QString());
    EXPECT_TRUE(timetable.Announce(7, text));
    EXPECT_EQ(text, u8("トゥガルドアイル：伐採"));

    // Row 0 is hour 6 and row 1 is hour 7. Both are ticked, but hour 6 has no job, so its flag is
    // dropped from the file and from memory.
    timetable.SetCheck(Rows(
        std::vector<bool>{true, true, false, false, false, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(stored(u8("トゥガルドアイル")), QStringLiteral("0100000000000"));
    EXPECT_EQ(checkedHours(timetable), QStringLiteral("0100000000000"));
}

TEST_F(Timetable, AnnounceNamesTheTownAndTheShopsOfWatchedHours) {
    struct Case {
        int32_t region;
        int16_t hour;
        bool announced;
        const char* text;
    };
    const Case cases[] = {
        {1, 7, true, "ティルコネイル：羊飼いの少年/旅館/雑貨屋"},
        {1, 12, true, "ティルコネイル：食料品店/聖堂/鍛冶屋"},
        {5, 7, true, "イメンマハ：花"},
        {5, 6, true, "イメンマハ：雑貨屋/ヒーラーの家/衣料品店"},
        {3, 13, true, "ダンバートン：書店"},
        {4, 11, true, "バンホール：採掘"},
        {1, 8, false, ""},   // no job at that hour
        {1, 5, false, ""},   // before the first hour, even with everything watched
        {1, 19, false, ""},  // after the last hour
        {5, 18, false, ""},
    };
    // With every hour of every town watched, a false result below can come only from an hour
    // without a job or outside the timetable.
    for (int32_t region = 1; region <= 5; ++region) store(arbeitTownName(region), QStringLiteral("1111111111111"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.region << " at " << c.hour);
        const clsArbeit timetable = town(c.region);
        QString text = QStringLiteral("stale");
        EXPECT_EQ(timetable.Announce(c.hour, text), c.announced);
        EXPECT_EQ(text, u8(c.text));
    }
}

// Hours 6, 7 and 12 all have jobs in this town, so the flags alone decide the three results.
TEST_F(Timetable, UnwatchedHourIsNotAnnounced) {
    store(u8("ティルコネイル"), QStringLiteral("0100000000000"));
    const clsArbeit timetable = town(1);
    QString text;
    EXPECT_FALSE(timetable.Announce(6, text));
    EXPECT_TRUE(timetable.Announce(7, text));
    EXPECT_FALSE(timetable.Announce(12, text));
}

TEST_F(Timetable, SetCheckStoresOneFlagPerRow) {
    struct Case {
        const char* what;
        int32_t region;
        bool tick;
        const char* stored;
    };
    // Region 3 has jobs at hours 6, 7, 12, 13 and 15, which are positions 0, 1, 6, 7 and 9 of the
    // stored text.
    const Case cases[] = {
        {"every row of region 2 ticked: only hour 7 has a job", 2, true, "0100000000000"},
        {"every row of region 3 ticked", 3, true, "1100001101000"},
        {"no row ticked still writes the key", 2, false, "0000000000000"},
        {"no row of region 5 ticked", 5, false, "0000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clsArbeit timetable = town(c.region);
        timetable.SetCheck(Rows(std::vector<bool>(13, c.tick)));
        EXPECT_EQ(stored(timetable.TownName()), u8(c.stored));
        EXPECT_EQ(checkedHours(timetable), u8(c.stored));
    }
}

TEST_F(Timetable, SetCheckIgnoresRowsPastTheLastHour) {
    clsArbeit timetable = town(1);
    // Rows 13 to 19 would be hours 19 to 25; they must neither lengthen the stored text nor reach
    // past the schedule.
    timetable.SetCheck(Rows(std::vector<bool>(20, true)));
    EXPECT_EQ(stored(u8("ティルコネイル")), QStringLiteral("1100001000000"));
}

TEST_F(Timetable, FailedWriteStillUpdatesTheMarksInMemory) {
    // A write does not create the folder, so SetCheck cannot store here, and the marks must still
    // follow the ticks.
    clsArbeit timetable(folder + QStringLiteral("missing/"));
    timetable.Initialize(1);
    timetable.SetCheck(Rows(std::vector<bool>(13, true)));
    EXPECT_EQ(checkedHours(timetable), QStringLiteral("1100001000000"));
    QString text;
    EXPECT_TRUE(timetable.Announce(6, text));
}

TEST_F(Timetable, RegionOutsideTheFiveHasNoTownAndStoresNothing) {
    // The line with an empty name is bait: a lookup under the empty town name would find thirteen
    // ones and watch every hour.
    writeFileBytes(settingsFilePath(folder), "[Arbeit]\r\n=1111111111111\r\n");
    for (const int32_t region : {0, 6, -1, 100}) {
        SCOPED_TRACE(region);
        clsArbeit timetable = town(region);
        EXPECT_EQ(timetable.TownName(), QString());
        EXPECT_EQ(checkedHours(timetable), QStringLiteral("0000000000000"));
        timetable.SetCheck(Rows(std::vector<bool>(13, true)));
        QString text;
        for (int16_t hour = 6; hour <= 18; ++hour) EXPECT_FALSE(timetable.Announce(hour, text));
        // Comparing the bytes shows that SetCheck wrote nothing, not even under the empty name.
        EXPECT_EQ(readFileBytes(settingsFilePath(folder)), QByteArray("[Arbeit]\r\n=1111111111111\r\n"));
    }
}

}  // namespace
